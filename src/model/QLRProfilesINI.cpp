#include "model/QLRProfilesINI.h"
#include "model/Whitespace.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <algorithm>

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QLatin1String kName("Name=");
const QLatin1String kPath("Path=");
const QLatin1String kIsRelative("IsRelative=");
const QLatin1String kProfileHeader("[Profile");

const QString& readErrorDomain()
{
    static const QString domain = QStringLiteral("NSCocoaErrorDomain");
    return domain;
}

// Reads the whole file as UTF-8. Invalid sequences make the read fail rather
// than being replaced: a file we cannot decode exactly could not be written back
// byte for byte. An initial byte-order mark is kept as a character for the same reason.
std::optional<QString> readUTF8(const QString& path, Error* failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(failure, Error::make(readErrorDomain(), file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(failure, Error::make(readErrorDomain(), file.errorString()));
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        setError(failure, Error::make(readErrorDomain(),
                                      QStringLiteral("Le fichier « %1 » n’est pas du texte UTF-8 valide.")
                                          .arg(QFileInfo(path).fileName())));
        return std::nullopt;
    }
    return text;
}

bool opensSection(QStringView trimmedLine)
{
    return trimmedLine.startsWith(QLatin1Char('['));
}

// The value after `key` when the trimmed line starts with it.
std::optional<QStringView> valueFor(QStringView trimmedLine, QLatin1String key)
{
    if (!trimmedLine.startsWith(key))
        return std::nullopt;
    return trimmedLine.sliced(key.size());
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

bool write(const QStringList& lines, const QString& path, Error* error)
{
    return platform::writeFileAtomically(path, lines.join(QLatin1Char('\n')).toUtf8(), error);
}

QStringList namesInText(const QString& text)
{
    QStringList names;
    bool inProfile = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView t = trimmedSpacesAndTabs(line);
        if (opensSection(t))
            inProfile = QLRProfilesINI::isProfileSectionHeader(t.toString());
        else if (inProfile)
            if (const auto name = valueFor(t, kName))
                names.append(name->toString());
    }
    return names;
}

// The folder of every profile name, from the first profile section of that
// name that has a "Path=" line.
QHash<QString, QString> directoriesInText(const QString& text, const QString& base)
{
    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    // One extra line closes the last section.
    const QString closing = QStringLiteral("[");
    lines.append(closing);

    QHash<QString, QString> directories;
    bool inProfile = false;
    std::optional<QString> sectionName;
    std::optional<QString> sectionPath;
    bool relative = true;
    for (QStringView line : lines) {
        const QStringView t = trimmedSpacesAndTabs(line);
        if (opensSection(t)) {
            // An empty "Path=" names no folder: joined it would be the browser's own
            // folder, which callers would launch, lock-check or even move to the Trash.
            if (inProfile && sectionPath && !sectionPath->isEmpty() && sectionName && !directories.contains(*sectionName))
                directories.insert(*sectionName, relative ? platform::joinPath(base, *sectionPath) : *sectionPath);
            inProfile = QLRProfilesINI::isProfileSectionHeader(t.toString());
            sectionName.reset();
            sectionPath.reset();
            relative = true;
        } else if (inProfile) {
            if (const auto value = valueFor(t, kName))
                sectionName = value->toString();
            else if (const auto value = valueFor(t, kPath))
                sectionPath = value->toString();
            else if (const auto value = valueFor(t, kIsRelative))
                relative = *value == QLatin1String("1");
        }
    }
    return directories;
}

} // namespace

QStringList QLRProfilesINI::profileNamesAtPath(const QString& path, int* status, Error* failure)
{
    const std::optional<QString> text = readUTF8(path, failure);
    if (!text) {
        if (status)
            *status = QFileInfo::exists(path) ? QLRProfilesReadStatusUnreadable : QLRProfilesReadStatusNoFile;
        return {};
    }
    if (status)
        *status = QLRProfilesReadStatusRead;
    return namesInText(*text);
}

QLRProfilesINI::Contents QLRProfilesINI::contentsAtPath(const QString& path)
{
    Contents contents;
    const std::optional<QString> text = readUTF8(path, &contents.failure);
    if (!text) {
        contents.status = QFileInfo::exists(path) ? QLRProfilesReadStatusUnreadable : QLRProfilesReadStatusNoFile;
        return contents;
    }
    contents.status = QLRProfilesReadStatusRead;
    contents.failure = Error();
    contents.names = namesInText(*text);
    contents.directories = directoriesInText(*text, folderOf(path));
    return contents;
}

QStringList QLRProfilesINI::profileNamesAtPath(const QString& path)
{
    return profileNamesAtPath(path, nullptr, nullptr);
}

bool QLRProfilesINI::isProfileSectionHeader(const QString& trimmedLine)
{
    if (!trimmedLine.startsWith(kProfileHeader) || !trimmedLine.endsWith(QLatin1Char(']')))
        return false;
    const qsizetype from = kProfileHeader.size();
    const qsizetype to = trimmedLine.size() - 1;
    if (to <= from)
        return false;
    // Decimal digits in the platform's sense (Unicode category Nd), by code point.
    const QList<uint> digits = QStringView(trimmedLine).sliced(from, to - from).toUcs4();
    return std::all_of(digits.cbegin(), digits.cend(),
                       [](uint c) { return QChar::category(char32_t(c)) == QChar::Number_DecimalDigit; });
}

std::optional<QString> QLRProfilesINI::profileDirectoryForName(const QString& name, const QString& path)
{
    const std::optional<QString> text = readUTF8(path, nullptr);
    if (!text)
        return std::nullopt;
    const QHash<QString, QString> directories = directoriesInText(*text, folderOf(path));
    const auto found = directories.constFind(name);
    if (found == directories.cend())
        return std::nullopt;
    return *found;
}

// With several sections of the same name, only the first one is removed (its
// header up to the next section header); every other section stays, so a
// second call removes the next one.
bool QLRProfilesINI::deleteProfile(const QString& name, const QString& path, Error* error)
{
    const std::optional<QString> text = readUTF8(path, nullptr);
    if (!text) {
        setError(error, errorWithMessage(QStringLiteral("profiles.ini illisible.")));
        return false;
    }
    const QStringList lines = text->split(QLatin1Char('\n'));

    qsizetype sectionStart = -1;
    qsizetype start = -1;
    qsizetype end = lines.size();
    bool inProfile = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView t = trimmedSpacesAndTabs(QStringView(lines[i]));
        if (opensSection(t)) {
            if (start >= 0) {
                end = i;
                break;
            }
            sectionStart = i;
            inProfile = isProfileSectionHeader(t.toString());
        } else if (inProfile && start < 0) {
            if (const auto value = valueFor(t, kName); value && *value == name)
                start = sectionStart;
        }
    }
    if (start < 0) {
        setError(error, errorWithMessage(QStringLiteral("Profil « %1 » introuvable.").arg(name)));
        return false;
    }

    QStringList kept = lines.mid(0, start);
    kept.append(lines.mid(end));
    return write(kept, path, error);
}

bool QLRProfilesINI::renameProfile(const QString& name, const QString& newName, const QString& path, Error* error)
{
    const QString wanted = trimmedSpacesAndTabs(newName);
    if (wanted.isEmpty()) {
        setError(error, errorWithMessage(QStringLiteral("Le nouveau nom est vide.")));
        return false;
    }
    // A line break would split the "Name=" line and let the name write lines of its own.
    if (wanted.contains(QLatin1Char('\n')) || wanted.contains(QLatin1Char('\r'))) {
        setError(error, errorWithMessage(QStringLiteral("Le nouveau nom ne peut pas contenir de saut de ligne.")));
        return false;
    }
    if (profileNamesAtPath(path).contains(wanted)) {
        setError(error, errorWithMessage(QStringLiteral("Un profil « %1 » existe déjà.").arg(wanted)));
        return false;
    }
    const std::optional<QString> text = readUTF8(path, nullptr);
    if (!text) {
        setError(error, errorWithMessage(QStringLiteral("profiles.ini illisible.")));
        return false;
    }
    QStringList lines = text->split(QLatin1Char('\n'));

    bool inProfile = false;
    for (QString& line : lines) {
        const QStringView t = trimmedSpacesAndTabs(QStringView(line));
        if (opensSection(t)) {
            inProfile = isProfileSectionHeader(t.toString());
        } else if (inProfile) {
            if (const auto value = valueFor(t, kName); value && *value == name) {
                line = kName + wanted;
                return write(lines, path, error);
            }
        }
    }
    setError(error, errorWithMessage(QStringLiteral("Profil « %1 » introuvable dans profiles.ini.").arg(name)));
    return false;
}

namespace {

// The browser's own rule for a profile folder: a random salt, a dot, then the
// name with what a file name cannot hold replaced; kept short of the file
// system's limit on a name whatever the name's length.
QString newFolderName(const QString& name)
{
    static const char kSalt[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString folder;
    for (int i = 0; i < 8; ++i)
        folder.append(QLatin1Char(kSalt[QRandomGenerator::global()->bounded(int(sizeof kSalt - 1))]));
    folder.append(QLatin1Char('.'));
    QString safe;
    for (const QChar c : name)
        safe.append(c == QLatin1Char('/') || c.unicode() < 0x20 || c == QChar(0x7f) ? QLatin1Char('_') : c);
    while (safe.toUtf8().size() > 120)
        safe.chop(1);
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("profile");
    return folder + safe;
}

// The browser reads [Profile0], [Profile1], … and stops at the first number
// missing: the lowest free number is the one it is sure to read (and it fills
// a gap a removed section left).
int freeProfileIndex(const QStringList& lines)
{
    QSet<int> used;
    for (const QString& line : lines) {
        const QString t = trimmedSpacesAndTabs(line);
        if (QLRProfilesINI::isProfileSectionHeader(t)) {
            bool ok = false;
            const int index = t.mid(kProfileHeader.size(), t.size() - kProfileHeader.size() - 1).toInt(&ok);
            if (ok)
                used.insert(index);
        }
    }
    int index = 0;
    while (used.contains(index))
        ++index;
    return index;
}

} // namespace

bool QLRProfilesINI::addProfile(const QString& name, const QString& path, QString* folder, Error* error)
{
    const QString wanted = trimmedSpacesAndTabs(name);
    if (wanted.isEmpty() || wanted.contains(QChar(0)) || wanted.contains(QLatin1Char('\n'))
        || wanted.contains(QLatin1Char('\r'))) {
        setError(error, errorWithMessage(QStringLiteral("Nom de profil impossible dans profiles.ini.")));
        return false;
    }
    QStringList lines;
    if (QFileInfo::exists(path)) {
        const std::optional<QString> text = readUTF8(path, nullptr);
        if (!text) {
            setError(error, errorWithMessage(QStringLiteral("profiles.ini illisible.")));
            return false;
        }
        if (namesInText(*text).contains(wanted)) {
            setError(error, errorWithMessage(QStringLiteral("Un profil « %1 » existe déjà.").arg(wanted)));
            return false;
        }
        lines = text->split(QLatin1Char('\n'));
        while (!lines.isEmpty() && trimmedSpacesAndTabs(lines.last()).isEmpty())
            lines.removeLast();
    } else {
        lines = {QStringLiteral("[General]"), QStringLiteral("StartWithLastProfile=1"), QStringLiteral("Version=2")};
    }

    const QString base = folderOf(path);
    QDir().mkpath(base);
    QString relative;
    for (int attempt = 0; attempt < 8 && relative.isEmpty(); ++attempt) {
        const QString candidate = newFolderName(wanted);
        // mkdir makes exactly one new folder: an existing one is never taken over.
        if (QDir(base).mkdir(candidate, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            relative = candidate;
    }
    if (relative.isEmpty()) {
        setError(error, errorWithMessage(QStringLiteral("Impossible de créer le dossier du profil dans %1.").arg(base)));
        return false;
    }
    const QString made = platform::joinPath(base, relative);

    lines.append(QString());
    lines.append(QStringLiteral("[Profile%1]").arg(freeProfileIndex(lines)));
    lines.append(kName + wanted);
    lines.append(QStringLiteral("IsRelative=1"));
    lines.append(kPath + relative);
    lines.append(QString());
    if (!write(lines, path, error)) {
        QDir(made).removeRecursively();
        return false;
    }
    if (folder)
        *folder = made;
    return true;
}

Error QLRProfilesINI::errorWithMessage(const QString& message)
{
    return Error::make(QStringLiteral("QLRProfilesINI"), message);
}
