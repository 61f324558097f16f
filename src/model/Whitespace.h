#pragma once
#include <QString>
#include <QStringView>

// Trims spaces and tabs only, from both ends. CR and LF are not white space
// here: a CR before a line's LF stays part of the line.
QStringView trimmedSpacesAndTabs(QStringView text);
QString trimmedSpacesAndTabs(const QString& text);
