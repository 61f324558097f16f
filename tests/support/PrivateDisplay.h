#pragma once
#include <QProcess>
#include <QString>

// An X server of our own (Xvfb) on the first free display, for a test that
// needs real windows without depending on the display it was started under.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const QString& screen = QStringLiteral("1280x800x24"));
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool isRunning() const { return !m_name.isEmpty(); }
    // ":N", for DISPLAY.
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
