// The anchor of the memory row: the least a Qt Widgets program with a window
// and a tray icon needs. One window the size of Corvelle's main window (its
// back buffer is the same), a label, a tray icon with a one-item menu; no
// style of its own, no pictures, no fonts beyond the default.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal tray program"));
    window.setFixedSize(900, 798);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A window and a tray icon."), &window));

    QPixmap icon(22, 22);
    icon.fill(Qt::darkBlue);
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    QSystemTrayIcon tray{QIcon(icon)};
    tray.setContextMenu(&menu);
    tray.show();

    window.show();
    return app.exec();
}
