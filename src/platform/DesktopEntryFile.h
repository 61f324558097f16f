#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The [Desktop Entry] group of a desktop entry file, its values unescaped
// (\s \n \t \r \\). Localised keys ("Name[fr]") are kept under their full name.
struct DesktopEntryFile {
    QHash<QString, QString> values;

    QString value(const QString& key) const { return values.value(key); }
    // A list value (";"-separated, "\;" an escaped separator).
    QStringList list(const QString& key) const;
    // The Exec line split into arguments as the specification quotes them;
    // nothing when the quoting is broken.
    std::optional<QStringList> execArguments() const;

    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntryFile> read(const QString& path);
    static DesktopEntryFile parse(const QByteArray& text);

    // A string value written so that it stays one line and one value: newline,
    // tab, carriage return and backslash escaped, other control characters
    // dropped. For string keys only: a list key's items need ";" escaped too.
    static QString escapeValue(const QString& value);
    // One Exec argument: quoted when it holds a reserved character, with the
    // quoting escapes, then the string escapes, then "%" doubled so that it
    // is never read as a field code.
    static QString escapeExecArgument(const QString& argument);
};

// Where desktop entries and icons are looked up: $XDG_DATA_HOME, then each
// folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
QStringList dataFolders();

} // namespace platform
