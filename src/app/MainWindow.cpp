#include "app/MainWindow.h"
#include "app/CorvelleCommands.h"
#include "i18n/LocaleStore.h"
#include "ui/ContentView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

MainWindow::MainWindow(AppState& state, LocaleStore& locale, CorvelleCommands& commands, QWidget* parent)
    : QWidget(parent, Qt::Window), m_commands(commands), m_commandsMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Corvelle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content decides the size; the user cannot stretch it beyond.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto* content = new ContentView(state, locale, this);
    m_content = content;
    layout->addWidget(content);
    connect(content, &ContentView::openWindowRequested, this, &MainWindow::openWindowRequested);

    connect(&locale, &LocaleStore::languageChanged, this, &MainWindow::rebuildCommands);
    rebuildCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::rebuildCommands()
{
    m_commands.build(*m_commandsMenu);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    m_commandsMenu->popup(event->globalPos());
    event->accept();
}
