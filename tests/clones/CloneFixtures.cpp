/*
 * Builds fake application bundles, icon files and a folder of replaceable command-line tools
 * inside a Sandbox, plus small probes for checking results on disk. makeSourceApp lets the sandbox
 * create a bundle, then rewrites its Info.plist through the read and write helpers and adds a
 * generated icon. ToolsFolder fills a directory with links to one binary and publishes its path
 * through the environment, so a test can swap a single tool for a shell script and later put the
 * link back.
 */
#include "clones/CloneFixtures.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <sys/stat.h>

#include <QDir>
#include <QTest>
#include <QFile>
#include <QFileInfo>

namespace clonetest {

QString binaryDir()
{
    return QStringLiteral(CORVELLE_BINARY_DIR);
}

QString fakeEnginePath()
{
    return binaryDir() + QStringLiteral("/tests/fake_engine");
}

QImage solidImage(int side, const QColor& color)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

static void appendBigEndian(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

QByteArray icnsWith(const QList<QImage>& images)
{
    QByteArray body;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Width alone picks the entry type: 64 gives icp6, 65 to 128 gives ic07, anything larger
        // ic08.
        const char* type = image.width() <= 64 ? "icp6" : image.width() <= 128 ? "ic07" : "ic08";
        body.append(type, 4);
        // The length field counts its own 8-byte header, so a 100-byte PNG is recorded as 108.
        appendBigEndian(body, quint32(png.size() + 8));
        body.append(png);
    }
    QByteArray icns("icns");
    appendBigEndian(icns, quint32(body.size() + 8));
    return icns + body;
}

QVariantMap readInfoPlist(const QString& bundle)
{
    // A failed read gives an empty map, so callers can't tell it from an empty plist.
    return platform::readPropertyListFile(bundle + QStringLiteral("/Contents/Info.plist")).value_or(QVariant()).toMap();
}

void writeInfoPlist(const QString& bundle, const QVariantMap& info)
{
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
}

SourceApp makeSourceApp(Sandbox& sandbox, const QString& name, const QVariantMap& infoOverrides,
                        const QString& executable)
{
    // A null or empty override yields an empty string here; the bundle then falls back to
    // "firefox" on disk, while the plist still loses the key or keeps it empty.
    const QString exe = infoOverrides.value(QStringLiteral("CFBundleExecutable"), QStringLiteral("firefox")).toString();
    const QString bundle =
        sandbox.addBundle(name, exe.isEmpty() ? QStringLiteral("firefox") : exe, QStringLiteral("128.0"),
                          executable.isEmpty() ? fakeEnginePath() : executable);
    QVariantMap info = readInfoPlist(bundle);
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.mozilla.firefox"));
    info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("firefox.icns"));
    for (auto it = infoOverrides.cbegin(); it != infoOverrides.cend(); ++it) {
        // A null value deletes the key, which lets a test model a plist that lacks it.
        if (it.value().isNull())
            info.remove(it.key());
        else
            info.insert(it.key(), it.value());
    }
    writeInfoPlist(bundle, info);
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/Resources/firefox.icns"),
                       icnsWith({solidImage(128, QColor(0, 0, 255))}));
    return {bundle, exe.isEmpty() ? QStringLiteral("firefox") : exe};
}

ToolsFolder::ToolsFolder(Sandbox& sandbox)
    : m_path(sandbox.root() + QStringLiteral("/tools"))
{
    QDir().mkpath(m_path);
    for (const char* tool : {"open", "iconutil", "security", "codesign", "xattr", "defaults", "osascript"})
        QFile::link(binaryDir() + QStringLiteral("/corvelle-tool"), m_path + QLatin1Char('/') + QLatin1String(tool));
    sandbox.setEnv("CORVELLE_TOOLS_DIR", m_path);
}

void ToolsFolder::script(const QString& tool, const QByteArray& body)
{
    const QString path = m_path + QLatin1Char('/') + tool;
    // The entry may be a symlink to the shared binary; writing through it would hit the target
    // behind every other tool.
    QFile::remove(path);
    Sandbox::writeFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

void ToolsFolder::restore(const QString& tool)
{
    // QFile::link won't replace an existing file, so the script must go first.
    QFile::remove(m_path + QLatin1Char('/') + tool);
    QFile::link(binaryDir() + QStringLiteral("/corvelle-tool"), m_path + QLatin1Char('/') + tool);
}

void ToolsFolder::remove(const QString& tool)
{
    QFile::remove(m_path + QLatin1Char('/') + tool);
}

bool eventually(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

quint64 inodeOf(const QString& path)
{
    struct stat st {};
    // lstat examines a symlink itself, not its target; 0 means the lookup failed.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QStringList treeListing(const QString& root)
{
    QStringList files;
    platform::DirectoryEnumerator walker(root);
    while (const auto relative = walker.next())
        files << *relative;
    // Sorting makes listings comparable whatever order the walker returns.
    files.sort();
    return files;
}

} // namespace clonetest
