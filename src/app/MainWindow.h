#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace platform {
class DefaultBrowserSetting;
}
class AppState;
class CorvelleCommands;
class LocaleStore;
class QMenu;

// The main window: a top-level window titled "Corvelle" around the main
// content, sized by that content. Its context menu carries the program's
// commands, rebuilt when the language changes. Closing it only hides it: the
// program keeps running in the tray and for links.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(AppState& state, LocaleStore& locale, CorvelleCommands& commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    QWidget* content() const { return m_content; }
    QMenu* commandsMenu() const { return m_commandsMenu; }
    // The menu of the header's ☰ button.
    QMenu* headerMenu() const { return m_headerMenu; }
    // Shows "Make Corvelle the default browser" while the setting says the
    // program is not the default, runs it, and tells its outcome in an alert.
    void offerDefaultBrowser(platform::DefaultBrowserSetting& setting);
    // The alert that told the last outcome, while it is open.
    QMessageBox* defaultBrowserAlert() const { return m_defaultBrowserAlert; }

signals:
    // The content asked for another window ("help").
    void openWindowRequested(const QString& id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildCommands();
    void offerEveryBrowser(QMessageBox& alert);

    LocaleStore& m_locale;
    CorvelleCommands& m_commands;
    QWidget* m_content;
    QMenu* m_commandsMenu;
    QMenu* m_headerMenu;
    QPointer<QMessageBox> m_defaultBrowserAlert;
};
