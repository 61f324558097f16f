/*
 * Reads desktop entry files and produces text that can be written into them. Reading has two
 * layers: parse() undoes the string escapes once and stores the values, then list() and
 * execArguments() undo the escapes of lists and of quoting on the stored text. Writing applies the
 * same layers the other way round, quoting first and string escapes last. dataFolders() gives the
 * folders to search.
 */
#include "platform/DesktopEntryFile.h"
#include "platform/ControlCharacters.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace platform {

namespace {

// Goes through the text once, so what an escape produces is not examined again: the four
// characters \\\\n become \\n at most once decoded, never a newline.
QString unescape(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: out += QLatin1Char('\\'); out += next; break; // "\;" stays for list()
        }
    }
    return out;
}

// Spaces around keys and values are not part of them; only ASCII ones, as
// desktops read entries: a value may begin or end with any other space.
QString trimAsciiSpace(QStringView text)
{
    // The newline is absent here because parse() has already split the text on it.
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\v')
            || c == QLatin1Char('\f');
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

// Splits the stored value at each bare ";". The value "a;b\\;c;" gives "a" and "b;c": the closing
// separator adds no empty item, while an empty item in the middle ("a;;b") is kept. A missing key
// gives an empty list.
QStringList DesktopEntryFile::list(const QString& key) const
{
    QStringList items;
    QString current;
    const QString raw = value(key);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char(';')) {
            current += QLatin1Char(';');
            ++i;
        } else if (c == QLatin1Char(';')) {
            items.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        items.append(current);
    return items;
}

// Undoes the quoting of the already unescaped Exec value. Field codes are not expanded: "%u" comes
// back as an argument and "%%" stays doubled. A missing Exec gives an empty list, not the nothing
// that stands for broken quoting.
std::optional<QStringList> DesktopEntryFile::execArguments() const
{
    const QString exec = value(QStringLiteral("Exec"));
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument at all: "" must yield one empty string,
    // whereas a run of spaces must yield none.
    bool hasArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            // Inside quotes a backslash makes the next character literal, so an escaped quote does
            // not close the argument.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                // Closing the quote does not end the argument; only a space or the end of the line
                // does, so a"b c"d is the single argument ab cd.
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasArgument = true;
        } else if (c == QLatin1Char(' ')) {
            if (hasArgument)
                arguments.append(current);
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    // The text ended before the closing quote, so the last argument's extent is unknown and the
    // whole line is refused.
    if (inQuotes)
        return std::nullopt;
    if (hasArgument)
        arguments.append(current);
    return arguments;
}

DesktopEntryFile DesktopEntryFile::parse(const QByteArray& text)
{
    DesktopEntryFile entry;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = trimAsciiSpace(QString::fromUtf8(rawLine));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Keys of other groups, such as actions, are skipped until the main header appears
            // again; otherwise their Name or Exec could be taken for the entry's own.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" and lines whose key is empty (position 0).
        if (!inMainGroup || equals <= 0)
            continue;
        // Trimming precedes unescaping, so that a space written as \\s at the edge of a value
        // survives.
        const QString key = trimAsciiSpace(QStringView(line).left(equals));
        if (!entry.values.contains(key)) // the first definition of a key counts
            entry.values.insert(key, unescape(trimAsciiSpace(QStringView(line).mid(equals + 1))));
    }
    return entry;
}

std::optional<DesktopEntryFile> DesktopEntryFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 1 MiB, and no buffer larger than the file: QIODevice::read
    // reserves its whole limit first.
    const QByteArray text = file.read(std::min<qint64>(file.size(), 1 << 20));
    // The header is sought only in the bytes read, so one lying beyond the limit counts as absent.
    if (!text.contains("[Desktop Entry]"))
        return std::nullopt;
    return parse(text);
}

// Counterpart of the unescaping done by parse(): the result can follow "key=" directly.
QString DesktopEntryFile::escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (!isUnwritableCharacter(c))
                out += c;
            break;
        }
    }
    // Spaces around a value are not part of it unless escaped.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    // Tests the text as already changed at the front: a lone space has become \\s, no longer ends
    // in a space and is not escaped twice. Escaping the outermost space is enough, as trimming
    // stops there.
    if (out.endsWith(QLatin1Char(' ')))
        out.replace(out.size() - 1, 1, QStringLiteral("\\s"));
    return out;
}

QString DesktopEntryFile::escapeExecArgument(const QString& text)
{
    // Dropped first, as escapeValue drops them: an argument of nothing else
    // is then empty, and quoted so that it stays an argument.
    QString argument;
    for (const QChar c : text)
        if (!isUnwritableCharacter(c))
            argument += c;
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=");
    // An empty argument needs quotes, or it would vanish between the spaces around it.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        if (reserved.contains(c))
            quote = true;
    QString out;
    if (quote) {
        out += QLatin1Char('"');
        for (const QChar c : argument) {
            // These four keep a special meaning inside double quotes, so each gets a backslash;
            // the other reserved characters need the quotes alone.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = argument;
    }
    // The string escapes of any value come on top of the quoting; a newline
    // or tab can only be inside quotes here.
    QString escaped;
    // Must run after the quoting, because a reader undoes the string escapes first. The argument
    // a$b is quoted as "a\\$b" and then written as "a\\\\$b"; 50% needs no quotes and becomes
    // 50%%.
    for (const QChar c : out) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char('%'))
            escaped += QStringLiteral("%%");
        else
            escaped += c;
    }
    return escaped;
}

QStringList dataFolders()
{
    // The user's folder comes first, so a search that stops at its first match prefers the user's
    // files to the system's.
    QStringList folders = {applicationSupportDirectory()};
    // An unset variable and an empty one both read as empty and take the default.
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Relative folders are ignored, and a folder named twice keeps its first, higher place.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir) && !folders.contains(dir))
            folders.append(dir);
    return folders;
}

} // namespace platform
