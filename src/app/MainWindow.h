#pragma once
#include <QWidget>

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

signals:
    // The content asked for another window ("help").
    void openWindowRequested(const QString& id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildCommands();

    CorvelleCommands& m_commands;
    QWidget* m_content;
    QMenu* m_commandsMenu;
};
