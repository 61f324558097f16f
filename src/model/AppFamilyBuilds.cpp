// Which families the maker builds for the system this runs on, and where
// that build is downloaded: data beside the catalogue, for Linux.
#include "model/AppFamily.h"
#include "platform/SystemTexts.h"

#include <QHash>
#include <QSet>

namespace {

bool onLinux()
{
    return platform::textsOfThisSystem() == platform::SystemTexts::linuxDesktop;
}

// Makers that publish no Linux build (checked on their download pages).
const QSet<QString>& withoutLinuxBuild()
{
    static const QSet<QString> ids = {QStringLiteral("arc"), QStringLiteral("claude"), QStringLiteral("notion"),
                                      QStringLiteral("figma")};
    return ids;
}

// Download pages whose catalogue address names the other system.
const QHash<QString, QString>& linuxDownloadPages()
{
    static const QHash<QString, QString> pages = {
        {QStringLiteral("librewolf"), QStringLiteral("https://librewolf.net/installation/")},
        {QStringLiteral("slack"), QStringLiteral("https://slack.com/downloads/linux")},
    };
    return pages;
}

} // namespace

bool AppFamily::builtForThisSystem() const
{
    return !onLinux() || !withoutLinuxBuild().contains(id);
}

QString AppFamily::downloadPage() const
{
    if (!builtForThisSystem())
        return QString();
    return onLinux() ? linuxDownloadPages().value(id, downloadURL) : downloadURL;
}
