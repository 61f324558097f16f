#include "support/PrivateDisplay.h"

#include <QTest>

PrivateDisplay::PrivateDisplay(const QString& screen)
{
    // -displayfd 1: the server picks a free display and prints its number.
    // -noreset: by default the server resets whenever its last client hangs
    // up, and a client connecting meanwhile is refused ("cannot open
    // display"). A test's own short connections (listing windows while a
    // browser starts) and a browser's exit before the next one starts are
    // exactly such moments.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!m_server.waitForStarted())
        return;
    QTest::qWaitFor([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 10000);
    const QByteArray line = m_server.readLine().trimmed();
    if (!line.isEmpty())
        m_name = QStringLiteral(":") + QString::fromLatin1(line);
}

PrivateDisplay::~PrivateDisplay()
{
    m_server.terminate();
    m_server.waitForFinished(5000);
}
