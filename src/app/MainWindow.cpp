/*
 * Builds the main window around one ContentView and links three sources of events to it: language
 * changes, the default-browser setting and the user's menu requests. Both menus are made once and
 * refilled in place by rebuildCommands(), at construction and again at each language change.
 * offerDefaultBrowser() joins a setting to the content in both directions: the setting's state
 * decides what the content offers, and the content's request starts the change, whose outcome
 * comes back as an alert. Widgets and alerts are children of the window and go with it.
 */
#include "app/MainWindow.h"
#include "app/CorvelleCommands.h"
#include "app/WindowPlaces.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "links/LinkRules.h"
#include "platform/DefaultBrowser.h"
#include "platform/UserDefaults.h"
#include "ui/ContentHeader.h"
#include "ui/ContentView.h"

#include <QMessageBox>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

// The menus are created in the initialiser list because the body already uses them, in the
// header's connection and in rebuildCommands().
MainWindow::MainWindow(AppState& state, LocaleStore& locale, CorvelleCommands& commands, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_locale(locale)
    , m_commands(commands)
    , m_commandsMenu(new QMenu(this))
    , m_headerMenu(new QMenu(this))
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
    m_headerMenu->setObjectName(QStringLiteral("headerMenu"));
    // The menu is the context object, so this connection ends with it.
    connect(content->header(), &ContentHeader::menuRequested, m_headerMenu, [this](const QPoint& below) {
        m_headerMenu->popup(below);
    });

    connect(&locale, &LocaleStore::languageChanged, this, &MainWindow::rebuildCommands);
    rebuildCommands();
    // Comes last: it moves the window to its saved place and from then on watches its events.
    WindowPlaces::rememberPlace(*this);
}

MainWindow::~MainWindow() = default;

// Refills the same QMenu objects, so pointers got from commandsMenu() and headerMenu() stay good
// across a language change.
void MainWindow::rebuildCommands()
{
    m_commands.build(*m_commandsMenu);
    m_commands.buildHeaderMenu(*m_headerMenu);
}

// Adds its connections on each call and removes none, so call it once per setting.
void MainWindow::offerDefaultBrowser(platform::DefaultBrowserSetting& setting)
{
    using State = platform::DefaultBrowserSetting::State;
    // The cast holds because the constructor stores a ContentView here; the header only knows a
    // QWidget.
    auto* content = static_cast<ContentView*>(m_content);
    // Becomes null when the setting is destroyed, which the lambdas check before they use it.
    QPointer<platform::DefaultBrowserSetting> watched(&setting);
    const auto show = [content, watched] {
        if (watched)
            content->offerDefaultBrowser(watched->state() == State::notDefault, watched->busy());
    };
    connect(&setting, &platform::DefaultBrowserSetting::stateChanged, content, show);
    connect(content, &ContentView::makeDefaultBrowserRequested, &setting, [content, watched] {
        if (!watched)
            return;
        watched->makeDefault();
        content->offerDefaultBrowser(true, true);
    });
    connect(&setting, &platform::DefaultBrowserSetting::finished, this, [this, show](bool succeeded, const QString& detail) {
        show();
        // An earlier outcome's alert may still be open. If it was closed, WA_DeleteOnClose
        // destroyed it and the QPointer is null, so the delete does nothing.
        delete m_defaultBrowserAlert.data();
        auto* alert = new QMessageBox(this);
        alert->setObjectName(QStringLiteral("defaultBrowserAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setIcon(succeeded ? QMessageBox::Information : QMessageBox::Warning);
        alert->setText(m_locale.t(succeeded ? Tr::defaultBrowserDoneTitle : Tr::defaultBrowserFailedTitle));
        alert->setInformativeText(succeeded ? m_locale.t(Tr::defaultBrowserDone) + QStringLiteral("\n\n")
                                                  + m_locale.t(Tr::linksEveryBrowserOffer)
                                            : m_locale.t(Tr::defaultBrowserFailed).arg(detail));
        if (succeeded)
            offerEveryBrowser(*alert);
        alert->addButton(m_locale.t(Tr::ok), QMessageBox::AcceptRole);
        m_defaultBrowserAlert = alert;
        // Returns at once, unlike exec(), so no nested event loop runs inside the signal handler.
        alert->open();
    });
    // stateChanged only reports later changes; the present state has to be shown here.
    show();
}

void MainWindow::offerEveryBrowser(QMessageBox& alert)
{
    // Now that every link comes here, whether links without a rule may go to
    // the open profiles of every browser; saved as soon as it is ticked.
    auto* box = new QCheckBox(m_locale.t(Tr::linksEveryBrowser), &alert);
    box->setObjectName(QStringLiteral("everyBrowser"));
    box->setToolTip(m_locale.t(Tr::linksEveryBrowserHint));
    // Set before toggled is connected, so that showing the stored choice does not write it back.
    box->setChecked(links::readEveryBrowser(platform::UserDefaults::standard()));
    connect(box, &QCheckBox::toggled, this,
            [](bool on) { links::writeEveryBrowser(platform::UserDefaults::standard(), on); });
    alert.setCheckBox(box);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    m_commandsMenu->popup(event->globalPos());
    event->accept();
}
