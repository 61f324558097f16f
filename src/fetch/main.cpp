// corvelle-fetch URL MAX_BYTES TIMEOUT_MS — the update check's and the update
// download's one GET, run apart so that the program itself never loads the
// network library (see app/updates/FetchProgram.h for what it answers).
#include "app/updates/FetchProgram.h"
#include "fetch/BoundedGet.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <cstdio>

namespace {

// The body goes out as it arrives, unbuffered: the program reading it bounds
// what it takes as it comes.
bool writeAll(const QByteArray& data)
{
    static QFile out;
    if (!out.isOpen() && !out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    return out.write(data) == data.size() && out.flush();
}

int usage(const char* why)
{
    std::fprintf(stderr, "corvelle-fetch: %s\nusage: corvelle-fetch URL MAX_BYTES TIMEOUT_MS\n", why);
    return FetchProgram::kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return usage("three arguments expected");
    const QUrl url(arguments.at(1), QUrl::StrictMode);
    bool sizeRead = false;
    bool timeRead = false;
    const qint64 maxBytes = arguments.at(2).toLongLong(&sizeRead);
    const qint64 timeoutMs = arguments.at(3).toLongLong(&timeRead);
    if (!sizeRead || maxBytes < 0)
        return usage("MAX_BYTES is not a byte count");
    if (!timeRead || timeoutMs <= 0)
        return usage("TIMEOUT_MS is not a positive number of milliseconds");

    const BoundedGetOutcome outcome = boundedGet(url, maxBytes, std::chrono::milliseconds(timeoutMs), writeAll);
    if (!outcome.failure)
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(QString(outcome.detail).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    return FetchProgram::exitStatus(*outcome.failure);
}
