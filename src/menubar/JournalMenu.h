#pragma once
#include <QString>

// The menu's own append-only journal, "journal-menu.txt" in the program's data
// folder: what the menu did when asked to bring the main window forward. One
// line per entry, "<UTC date> <text>"; never rotated. Errors are silent.
namespace JournalMenu {

QString path();
void noter(const QString& text);

} // namespace JournalMenu
