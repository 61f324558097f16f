#include <QProcess>
#include <gtest/gtest.h>

// The network library and what it pulls in (Kerberos, the proxy library, the
// resolver) cost the idle program more than a megabyte of memory; only the
// fetch program may load them.
TEST(ProgramLibraries, TheProgramDoesNotLoadTheNetworkLibrary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle")});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QByteArray libraries = ldd.readAllStandardOutput();
    EXPECT_TRUE(libraries.contains("libQt6Core")) << "ldd listed the program's libraries";
    for (const char* library : {"libQt6Network", "libgssapi", "libkrb5", "libproxy"})
        EXPECT_FALSE(libraries.contains(library)) << library;
}
