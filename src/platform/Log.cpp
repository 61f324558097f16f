/*
 * Builds the whole line first, so one fwrite and a flush carry it to stderr.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {

void log(const QString& line)
{
    const QByteArray text = (QStringLiteral("[Corvelle] ") + line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
