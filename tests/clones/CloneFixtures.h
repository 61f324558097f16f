#pragma once
#include "support/Sandbox.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <ostream>

// Readable failure messages for QString values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Small builders shared by the profile-app tests.
namespace clonetest {

QString binaryDir();
QString fakeEnginePath();

// An ICNS holding one PNG entry per image, written by hand so the fixtures do
// not depend on the code under test.
QByteArray icnsWith(const QList<QImage>& images);
QImage solidImage(int side, const QColor& color);

// A source application in the sandbox's applications folder: Info.plist with
// the given keys (merged over a Firefox-like default), an executable (the fake
// engine unless `executable` names another file), and a blue one-entry icon at
// Contents/Resources/firefox.icns.
struct SourceApp {
    QString path;
    QString exe;
};
SourceApp makeSourceApp(Sandbox& sandbox, const QString& name, const QVariantMap& infoOverrides = {},
                        const QString& executable = QString());
QVariantMap readInfoPlist(const QString& bundle);
void writeInfoPlist(const QString& bundle, const QVariantMap& info);

// A folder of tools: links to our stand-ins, where a test may replace any one
// by a shell script. CORVELLE_TOOLS_DIR points at it for the sandbox's life.
class ToolsFolder {
public:
    explicit ToolsFolder(Sandbox& sandbox);
    QString path() const { return m_path; }
    // Replaces the tool by a /bin/sh script with this body.
    void script(const QString& tool, const QByteArray& body);
    void remove(const QString& tool);
    // Puts the stand-in back.
    void restore(const QString& tool);

private:
    QString m_path;
};

// The inode of the path (links not followed), 0 when there is nothing there:
// the same number before and after means the file was neither replaced nor rebuilt.
quint64 inodeOf(const QString& path);

// Waits, handling events, until the condition holds; false when it still does
// not after the timeout. Unlike Qt's QTRY_ macros, its result reaches the test.
bool eventually(const std::function<bool()>& condition, int timeoutMs);

// Every file under root (relative paths), links not followed.
QStringList treeListing(const QString& root);

} // namespace clonetest
