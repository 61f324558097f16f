/*
 * Assembles the window's layers and carries the user's actions to the model, whose signals bring
 * the results back. The layers are the background, the stack of working widgets, the cover used
 * when the window appears, and the launch splash. One sheet and one alert can be open at a time,
 * tracked by m_sheet and m_alert with a kind string beside each. A launch goes from
 * launchSelected() through showSplash() and waitForBrowser() to endSplash(), and
 * m_launchingProfile holds a value for that whole time, which blocks a second launch.
 */
#include "ui/ContentView.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "model/Whitespace.h"
#include "style/AuroraBackground.h"
#include "style/Buttons.h"
#include "style/Cards.h"
#include "style/CircleIconButton.h"
#include "style/Spring.h"
#include "style/Theme.h"
#include "ui/BrowserWait.h"
#include "ui/ContentFooter.h"
#include "ui/ContentHeader.h"
#include "ui/CreditLine.h"
#include "ui/FadeCover.h"
#include "ui/FamilyPicker.h"
#include "ui/LanguagePicker.h"
#include "ui/LaunchControls.h"
#include "ui/LaunchSplash.h"
#include "ui/LinksSheet.h"
#include "ui/NameEntrySheet.h"
#include "ui/ProfileAvatar.h"
#include "ui/ProfileCard.h"
#include "ui/ProfileDetailPane.h"
#include "ui/ProfileList.h"
#include "ui/UiClock.h"
#include "ui/VersionLine.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 798;
// How far below its final place the stack starts when the window first appears, in pixels.
constexpr qreal kAppearOffset = 14;
constexpr double kLaunchTimeout = 8;
constexpr double kMinimiseDelay = 0.05;
constexpr qreal kSplashAvatar = 120;

} // namespace

// Members are initialised in the order the class declares them, so m_stack exists before the
// widgets that take it as parent. Siblings stack in order of creation too: background, stack,
// cover, splash from bottom to top. Moving a declaration can change both.
ContentView::ContentView(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_clock(&UiClock::system())
    , m_background(new AuroraBackground(this))
    , m_stack(new QWidget(this))
    , m_header(new ContentHeader(state, locale, m_stack))
    , m_versionLine(new VersionLine(state, m_stack))
    , m_defaultBrowser(new PremiumSecondaryButton(QString(), Theme::orange(), m_stack))
    , m_list(new ProfileList(state, locale, m_stack))
    , m_detailColumn(new QWidget(m_stack))
    , m_detailLayout(new QVBoxLayout(m_detailColumn))
    , m_footer(new ContentFooter(state, locale, m_stack))
    , m_cardShadows(new CardShadowLayer(m_stack))
    , m_appearCover(new FadeCover(this, this))
    , m_splash(new LaunchSplash(this))
    , m_appearAnimation(new SpringAnimation(Spring{0.65, 0.88}, 0.0, this))
{
    setFixedSize(kWidth, kHeight);
    // A click on the background takes the keyboard back, so that Return launches.
    setFocusPolicy(Qt::ClickFocus);
    // The default launcher and running check go to the model. They are held as functions so that
    // setLauncher() and setRunningProbe() can replace them without touching the launch sequence.
    m_launcher = [this](const QString& profile, const QString& failureMessage, std::function<void(bool)> completion) {
        m_state.launch(profile, failureMessage, std::move(completion));
    };
    m_isRunning = [this](const QString& profile) { return m_state.runningClone(profile).has_value(); };

    m_versionLine->setLocale(&m_locale);
    auto* versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(4, 0, 4, 0);
    // The member is declared as a plain QAbstractButton, but the constructor always creates a
    // PremiumSecondaryButton, which is what makes this static cast valid. Changing the type
    // created above means changing this line.
    auto* offer = static_cast<PremiumSecondaryButton*>(m_defaultBrowser);
    offer->setObjectName(QStringLiteral("defaultBrowserButton"));
    offer->setSymbol(QStringLiteral("star.fill"));
    offer->setLabelFont(Theme::font(11.5, QFont::DemiBold, true));
    offer->hide();
    versionRow->addWidget(offer, 0, Qt::AlignVCenter);
    versionRow->addStretch(1);
    versionRow->addWidget(m_versionLine);

    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(14);
    // The stretch stays last in the column: rebuildDetailPane() inserts each pane at index 0,
    // above it, so the pane keeps to the top.
    m_detailLayout->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    middle->addWidget(m_list, 1);
    middle->addWidget(m_detailColumn, 1);

    auto* column = new QVBoxLayout(m_stack);
    column->setContentsMargins(18, 6, 18, 18);
    column->setSpacing(16);
    column->addWidget(m_header);
    column->addLayout(versionRow);
    column->addLayout(middle, 1);
    column->addWidget(m_footer);
    column->addWidget(new CreditLine(locale, m_stack));

    connect(m_header, &ContentHeader::helpRequested, this, [this] {
        emit openWindowRequested(QStringLiteral("help"));
    });
    connect(m_header, &ContentHeader::linksRequested, this, [this] {
        auto* sheet = new LinksSheet(m_state, m_locale, this);
        // The sheet is opened without blocking and nobody keeps a pointer to it, so it deletes
        // itself when closed.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    });
    connect(m_defaultBrowser, &QAbstractButton::clicked, this, &ContentView::makeDefaultBrowserRequested);
    connect(m_list, &ProfileList::launchRequested, this, &ContentView::launchSelected);
    connect(m_footer, &ContentFooter::createRequested, this, &ContentView::openCreateSheet);
    connect(m_footer, &ContentFooter::deleteRequested, this, &ContentView::openDeleteAlert);
    connect(m_footer->launchControls(), &LaunchControls::launchRequested, this, &ContentView::launchSelected);
    connect(&m_state, &AppState::selectedProfileChanged, this, &ContentView::rebuildDetailPane);
    connect(&m_state, &AppState::profilesChanged, this, &ContentView::refreshTabOrder);
    connect(&m_state, &AppState::errorMessageChanged, this, &ContentView::refreshErrorAlert);
    connect(&m_state, &AppState::showOnlyOneProfileWarningChanged, this, &ContentView::refreshSingleProfileAlert);
    // The splash shows the profile's photo, colour and name, so it follows model changes;
    // refreshSplash() returns at once when no launch is under way.
    connect(&m_state, &AppState::changed, this, &ContentView::refreshSplash);
    connect(&m_locale, &LocaleStore::languageChanged, this, [this] {
        m_defaultBrowser->setText(m_locale.t(Tr::makeDefaultBrowser));
        retranslateAlert();
        refreshSplash();
    });
    // Each step of the spring only stores the progress; layoutLayers() derives both the offset and
    // the fade from it, so a resize in mid-animation keeps them in step.
    connect(m_appearAnimation, &SpringAnimation::changed, this, [this](double value) {
        m_appearProgress = value;
        layoutLayers();
    });

    m_defaultBrowser->setText(m_locale.t(Tr::makeDefaultBrowser));
    rebuildDetailPane();
    layoutLayers();
    // Both alerts may already be due when the window first opens.
    QMetaObject::invokeMethod(this, [this] {
        refreshErrorAlert();
        refreshSingleProfileAlert();
    }, Qt::QueuedConnection);
}

ContentView::~ContentView() = default;

QColor ContentView::familyTint(const AppFamily& family) { return ::familyTint(family); }

void ContentView::offerDefaultBrowser(bool shown, bool busy)
{
    // Visibility and the busy state are independent: a busy offer stays on screen but is disabled.
    m_defaultBrowser->setVisible(shown);
    m_defaultBrowser->setEnabled(!busy);
}

// ---- Layout and appearance -------------------------------------------------

void ContentView::layoutLayers()
{
    m_background->setGeometry(rect());
    // The stack rises as the cover clears. At progress 0 it sits 14 pixels low under a full cover,
    // at 0.5 it is 7 pixels low under half a cover, and at 1 it is in place with the cover at 0.
    m_stack->setGeometry(rect().translated(0, qRound(kAppearOffset * (1.0 - m_appearProgress))));
    m_appearCover->setGeometry(rect());
    m_appearCover->setCover(1.0 - m_appearProgress);
    m_splash->setGeometry(rect());
    m_splash->raise();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again after a hide or a restore, but the entrance plays only for the first.
    if (!m_appeared)
        appear();
    // With no focused widget, Return would not reach keyPressEvent(), so the view takes the focus
    // itself. A widget that already has it is left alone.
    if (!window()->focusWidget())
        setFocus();
}

void ContentView::appear()
{
    m_appeared = true;
    m_appearAnimation->animateTo(1.0);
}

void ContentView::settleForPicture()
{
    m_appeared = true;
    // Stopping the animation leaves the progress wherever it was, so the final value is set by
    // hand and the layers are laid out again.
    m_appearAnimation->stop();
    m_appearProgress = 1.0;
    layoutLayers();
    if (m_splash->isVisible())
        m_splash->freezeForPicture(1.0);
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void ContentView::keyPressEvent(QKeyEvent* event)
{
    // The profile-app button is the window's default action.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_launchingProfile) {
        // Going through click() gives Return the same path as the mouse. The key is consumed even
        // when the button is disabled. During a launch the condition above fails and the key takes
        // the default handling.
        PremiumPrimaryButton* button = m_footer->launchControls()->profileAppButton();
        if (button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

NameEntrySheet* ContentView::nameSheet() const { return m_sheet; }
QMessageBox* ContentView::alert() const { return m_alert; }

bool ContentView::splashPulse() const { return m_splash->isPulsing(); }
bool ContentView::showLaunchInfo() const { return m_footer->launchControls()->showLaunchInfo(); }
// The kind string is not cleared when a sheet closes. The QPointer becomes null once the sheet is
// deleted, so the pointer has to be tested first; the same holds for the alert below.
bool ContentView::showCreate() const { return m_sheet && m_sheetKind == QLatin1String("create"); }
bool ContentView::showRename() const { return m_sheet && m_sheetKind == QLatin1String("rename"); }
bool ContentView::showDelete() const { return m_alert && m_alertKind == QLatin1String("delete"); }

// ---- Detail column and keyboard order --------------------------------------

void ContentView::rebuildDetailPane()
{
    // The layout holds a wrapper around the pane, so it is the wrapper that leaves. m_pane is a
    // plain pointer and is cleared at once, because the old pane may live on until its animation
    // ends and must not be used meanwhile.
    if (m_pane) {
        QWidget* old = m_pane->parentWidget();
        m_pane = nullptr;
        m_detailLayout->removeWidget(old);
        if (isVisible() && old->isVisible()) {
            // The pane leaves as it came: it slides to the right as it fades out.
            const QRect from = old->geometry();
            old->setGeometry(from);
            old->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The cover is a child of the departing wrapper, so it moves along with it. The
            // animation is a child as well, and deleting the wrapper at the end removes all three.
            auto* cover = new FadeCover(this, old);
            cover->setGeometry(old->rect());
            cover->setCover(0);
            cover->show();
            auto* motion = new SpringAnimation(Spring{0.3, 1.0}, 0.0, old);
            // The wrapper is out of the layout by now, so it can be moved freely: at 0.5 it is 9
            // pixels to the right of its start and half covered.
            connect(motion, &SpringAnimation::changed, old, [old, cover, from](double value) {
                old->move(from.x() + qRound(18 * value), from.y());
                cover->setCover(value);
            });
            connect(motion, &QAbstractAnimation::finished, old, &QObject::deleteLater);
            motion->animateTo(1.0);
        } else {
            old->hide();
            old->deleteLater();
        }
    }
    const auto selected = m_state.selectedProfile();
    if (selected) {
        // A new pane for each selection: it slides in from the right as it fades in.
        auto* wrapper = new QWidget(m_detailColumn);
        auto* wrapperLayout = new QVBoxLayout(wrapper);
        wrapperLayout->setContentsMargins(0, 0, 0, 0);
        m_pane = new ProfileDetailPane(m_state, m_locale, *selected, wrapper);
        wrapperLayout->addWidget(m_pane);
        // The selection is read when the request arrives, and openRenameSheet() takes its starting
        // text from m_nameField, so the field must be set before that call.
        connect(m_pane, &ProfileDetailPane::renameRequested, this, [this] {
            if (const auto profile = m_state.selectedProfile()) {
                m_nameField = *profile;
                openRenameSheet();
            }
        });
        m_detailLayout->insertWidget(0, wrapper);
        m_cardShadows->track(m_pane);
        if (isVisible()) {
            auto* cover = new FadeCover(this, wrapper);
            cover->setGeometry(wrapper->rect());
            cover->setCover(1.0);
            auto* motion = new SpringAnimation(Spring{0.35, 0.8}, 0.0, wrapper);
            // The shadows belong to a layer outside the wrapper, which the wrapper's cover does
            // not hide. They start at zero and grow with the same value as the fade, otherwise
            // they would show before their cards.
            m_cardShadows->setStrength(0);
            // The layout sizes the new wrapper only after it is inserted, so the cover is fitted
            // again at each step. The slide is made with the left margin, since the layout
            // controls the wrapper's position: 18 pixels at 0, 9 at 0.5, none at 1.
            connect(motion, &SpringAnimation::changed, wrapper, [this, wrapper, wrapperLayout, cover](double value) {
                cover->setGeometry(wrapper->rect());
                cover->setCover(1.0 - value);
                m_cardShadows->setStrength(value);
                wrapperLayout->setContentsMargins(qRound(18 * (1 - value)), 0, 0, 0);
            });
            // Sets the resting values outright, so that the pane does not depend on the last step
            // having been exactly 1.
            connect(motion, &QAbstractAnimation::finished, wrapper, [this, wrapperLayout, cover] {
                cover->setCover(0);
                m_cardShadows->setStrength(1);
                wrapperLayout->setContentsMargins(0, 0, 0, 0);
            });
            motion->animateTo(1.0);
        } else {
            m_cardShadows->setStrength(1); // a slide cut short leaves it faint otherwise
        }
    }
    // The pane's widgets are part of the keyboard order, so the chain is rebuilt whether a pane
    // was added or only removed.
    refreshTabOrder();
}

void ContentView::refreshTabOrder()
{
    // Lists the widgets in the order Tab should visit them, then links each to the one before it.
    // The cards and the pane come and go, so this must run again after either changes; without a
    // pane, the chain goes from the last card to the footer.
    QList<QWidget*> order{m_header->familyPicker(), m_header->languagePicker(), m_header->helpButton()};
    for (ProfileCard* card : m_list->cards())
        order << card;
    if (m_pane)
        order << m_pane->focusOrder();
    order << m_footer->newButton() << m_footer->deleteButton() << m_footer->profileManagerButton()
          << m_footer->versionsMenu() << m_footer->launchControls()->profileAppButton()
          << m_footer->launchControls()->shortcutButton() << m_footer->launchControls()->infoButton();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// ---- Create, rename, delete ------------------------------------------------

void ContentView::openCreateSheet()
{
    // A sheet that is still open, of either kind, makes the request do nothing.
    if (m_sheet)
        return;
    m_nameField.clear();
    m_sheet = NameEntrySheet::newProfile(m_locale, this);
    m_sheetKind = QStringLiteral("create");
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &NameEntrySheet::confirmed, this, &ContentView::createProfile);
    m_sheet->open();
}

void ContentView::openRenameSheet()
{
    if (m_sheet)
        return;
    // The sheet starts with m_nameField, which the pane's rename handler has just filled with the
    // selected profile's name.
    m_sheet = NameEntrySheet::rename(m_locale, m_nameField, this);
    m_sheetKind = QStringLiteral("rename");
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &NameEntrySheet::confirmed, this, &ContentView::renameProfile);
    m_sheet->open();
}

void ContentView::createProfile(const QString& name)
{
    // An empty result means there is nothing to report. Otherwise it is one of two fixed codes,
    // translated here, or a text that is shown as it stands.
    const auto result = m_state.createProfile(name);
    if (!result)
        return;
    if (*result == QLatin1String("exists"))
        m_state.setErrorMessage(m_locale.t(Tr::alreadyExists));
    else if (*result == QLatin1String("failed"))
        m_state.setErrorMessage(m_locale.t(Tr::createFailed));
    else
        // Any other answer is a message (an invalid name): a silent failure would look like success.
        m_state.setErrorMessage(*result);
}

void ContentView::renameProfile(const QString& newName)
{
    const auto selected = m_state.selectedProfile();
    if (!selected)
        return;
    // The trimmed name serves only for the comparison. With "Work" selected and "Home" also
    // present, " Home " is refused, while " Work " equals the current name and reaches the model
    // with its spaces.
    const QString trimmed = trimmedSpacesAndTabs(newName);
    // Another profile's name is refused; the profile's own name, spaces around it or not, is passed on.
    if (m_state.profiles().contains(trimmed) && trimmed != *selected) {
        m_state.setErrorMessage(m_locale.t(Tr::alreadyExists));
        return;
    }
    if (const auto message = m_state.renameProfile(*selected, newName))
        m_state.setErrorMessage(*message);
}

// ---- Alerts ----------------------------------------------------------------

// Wide enough for the window manager to show the whole title (in any of the
// four languages) beside its buttons: a message box otherwise takes the
// width of its text only.
static void widenForTitle(QMessageBox& box, const LString& title)
{
    // The title bar may use another font than the box, so the title is measured in that font. A
    // widest title of 250 pixels gives a minimum of 410; anything up to 180 stays at the floor of
    // 340.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    int widest = 0;
    for (Language language : {Language::fr, Language::en, Language::es, Language::de})
        widest = std::max(widest, metrics.horizontalAdvance(title.text(language)));
    // On its text label: the box lays itself out afresh whenever a text changes.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel { min-width: %1px; }")
                          .arg(std::max(340, widest + 160)));
}

QMessageBox* ContentView::presentAlert(const QString& kind)
{
    // Makes the part common to all alerts and registers it as the current one. The caller then
    // adds its named buttons, calls retranslateAlert() for the texts and opens the box;
    // retranslateAlert() works on m_alert, so it cannot come before this.
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(kind + QStringLiteral("Alert"));
    // Messages are shown literally, so characters such as < in one are not taken for markup.
    box->setTextFormat(Qt::PlainText);
    m_alert = box;
    m_alertKind = kind;
    connect(box, &QDialog::finished, this, [this, box] {
        // Deletion on close happens later, so the pointer is cleared here; otherwise the refreshes
        // queued below could still find an alert and give up. The comparison spares a newer alert
        // that has already taken the place.
        if (m_alert == box)
            m_alert = nullptr;
        // The kind is read from the box's own name, because m_alertKind describes the latest
        // alert. Clearing the matching state in the model matters: the queued refresh would
        // otherwise open the same alert again.
        const QString kind = box->objectName();
        if (kind == QLatin1String("errorAlert"))
            m_state.setErrorMessage(std::nullopt);
        else if (kind == QLatin1String("singleProfileAlert"))
            m_state.setShowOnlyOneProfileWarning(false);
        // An alert that came due meanwhile shows now.
        QMetaObject::invokeMethod(this, [this] {
            refreshErrorAlert();
            refreshSingleProfileAlert();
        }, Qt::QueuedConnection);
    });
    return box;
}

void ContentView::openDeleteAlert()
{
    // Does nothing while another alert is open or when no profile is selected.
    if (m_alert || !m_state.selectedProfile())
        return;
    QMessageBox* box = presentAlert(QStringLiteral("delete"));
    box->setIcon(QMessageBox::Warning);
    // Buttons are created without text and found again by object name in retranslateAlert(), so
    // the names here and there must match.
    QPushButton* cancel = box->addButton(QString(), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton* remove = box->addButton(QString(), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("delete"));
    // Return must not delete: the safe choice is the default.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    widenForTitle(*box, Tr::deleteConfirmTitle);
    // If the deletion fails, the message goes to the model. Should this box still count as open,
    // refreshErrorAlert() holds back and the refresh queued on closing shows the message.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (const auto profile = m_state.selectedProfile())
            if (const auto message = m_state.deleteProfile(*profile))
                m_state.setErrorMessage(*message);
    });
    retranslateAlert();
    box->open();
}

void ContentView::refreshErrorAlert()
{
    const auto message = m_state.errorMessage();
    // An error alert already open takes the new message in place. If the message has been cleared,
    // the box is left as it is until the user closes it.
    if (m_alert && m_alertKind == QLatin1String("error")) {
        if (message)
            retranslateAlert();
        return;
    }
    if (!message || m_alert)
        return;
    QMessageBox* box = presentAlert(QStringLiteral("error"));
    box->setIcon(QMessageBox::Warning);
    box->addButton(QString(), QMessageBox::RejectRole)->setObjectName(QStringLiteral("ok"));
    retranslateAlert();
    box->open();
}

void ContentView::refreshSingleProfileAlert()
{
    // Waits while any alert is open. The queued refreshes try the error first, so an error takes
    // precedence when both are due.
    if (!m_state.showOnlyOneProfileWarning() || m_alert)
        return;
    QMessageBox* box = presentAlert(QStringLiteral("singleProfile"));
    box->setIcon(QMessageBox::Information);
    QPushButton* ok = box->addButton(QString(), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, [this] { m_state.openProfileManager(); });
    retranslateAlert();
    box->open();
}

void ContentView::retranslateAlert()
{
    if (!m_alert)
        return;
    // The lookup returns null for an unknown name and the result is used unchecked, so each branch
    // may ask only for buttons its own kind of alert has.
    auto button = [this](const char* name) { return m_alert->findChild<QPushButton*>(QLatin1String(name)); };
    if (m_alertKind == QLatin1String("delete")) {
        m_alert->setText(m_locale.t(Tr::deleteConfirmTitle));
        m_alert->setInformativeText(m_locale.t(Tr::deleteConfirmMessage));
        button("cancel")->setText(m_locale.t(Tr::cancel));
        button("delete")->setText(m_locale.t(Tr::delete_));
    } else if (m_alertKind == QLatin1String("error")) {
        m_alert->setText(m_locale.t(Tr::errorTitle));
        m_alert->setInformativeText(m_state.errorMessage().value_or(QString()));
        button("ok")->setText(m_locale.t(Tr::ok));
    } else if (m_alertKind == QLatin1String("singleProfile")) {
        m_alert->setText(m_locale.t(Tr::notEnoughProfilesTitle));
        m_alert->setInformativeText(m_locale.t(Tr::notEnoughProfiles));
        button("ok")->setText(m_locale.t(Tr::ok));
    }
    m_alert->setWindowTitle(m_alert->text());
}

// ---- Launch and splash -----------------------------------------------------

void ContentView::launchSelected()
{
    const auto profile = m_state.selectedProfile();
    // A launch needs both a profile and a version, and is ignored while another is in progress.
    if (!profile || !m_state.selectedVersion() || m_launchingProfile)
        return;
    // The window is noted before the splash goes up, and minimised only at the end. The QPointer
    // covers the case where it is destroyed in between.
    QPointer<QWidget> windowToMinimise = QApplication::activeWindow();
    if (!windowToMinimise)
        windowToMinimise = window();
    showSplash(*profile);
    const QString name = *profile;
    // The launcher may answer after the view is gone, so the callback holds a guarded pointer and
    // tests it before touching any member.
    QPointer<ContentView> self(this);
    m_launcher(name, m_locale.t(Tr::launcherFailed), [self, name, windowToMinimise](bool opened) {
        if (!self)
            return;
        if (!opened) {
            // A failed launch undoes what showSplash() did and stops there: no wait and no
            // minimising.
            self->m_launchingProfile.reset();
            self->m_splash->dismiss();
            self->m_stack->setEnabled(true);
            return;
        }
        self->waitForBrowser(name, kLaunchTimeout, [self, windowToMinimise] {
            if (self)
                self->endSplash(windowToMinimise);
        });
    });
}

void ContentView::waitForBrowser(const QString& profile, double timeout, std::function<void()> completion)
{
    // The probe captures its own copy of the profile name, since it runs after this call has
    // returned. It reads m_isRunning at each check, so a replaced probe applies to a wait already
    // started.
    BrowserWait::wait(*m_clock, this, [this, profile] { return m_isRunning(profile); }, timeout, std::move(completion));
}

void ContentView::endSplash(QPointer<QWidget> windowToMinimise)
{
    // Called when the wait completes, whether the browser was seen running or the time ran out.
    // Resetting the profile lets Return and the launch buttons work again.
    m_launchingProfile.reset();
    m_splash->dismiss();
    m_stack->setEnabled(true);
    m_clock->after(kMinimiseDelay, this, [windowToMinimise] {
        if (windowToMinimise)
            windowToMinimise->showMinimized();
    });
}

void ContentView::showSplash(const QString& profile)
{
    // Must be set before refreshSplash(), which does nothing without it. The picture is also taken
    // before present(), so the splash does not appear in its own backdrop.
    m_launchingProfile = profile;
    // A picture of the window as it is, for the splash to blur.
    const QImage backdrop = grab().toImage();
    refreshSplash();
    m_splash->present(m_splash->content(), backdrop);
    // The window underneath takes no clicks or keys while the splash covers it.
    m_stack->setEnabled(false);
}

void ContentView::refreshSplash()
{
    if (!m_launchingProfile)
        return;
    const QString& profile = *m_launchingProfile;
    ProfileAvatar::Look look{m_state.photo(profile), m_state.emoji(profile), m_state.color(profile), profile};
    const qreal ratio = devicePixelRatioF();
    // The image has real device pixels while the painter keeps to logical units: at a ratio of 2
    // it is 240 pixels wide and is still painted as 120.
    QImage avatar(QSize(kSplashAvatar, kSplashAvatar) * ratio, QImage::Format_ARGB32_Premultiplied);
    avatar.setDevicePixelRatio(ratio);
    avatar.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed to the splash.
        QPainter painter(&avatar);
        painter.setRenderHint(QPainter::Antialiasing);
        ProfileAvatar::paint(painter, QRectF(0, 0, kSplashAvatar, kSplashAvatar), look);
    }
    const QString pseudo = m_state.pseudo(profile);
    // A profile without a colour gets purple, and one without a pseudo is shown under its profile
    // name.
    m_splash->setContent(LaunchSplash::Content{
        avatar,
        m_state.color(profile).value_or(Theme::purple()),
        m_locale.t(Tr::opening) + QLatin1Char(' ') + m_state.selectedFamily().label,
        pseudo.isEmpty() ? profile : pseudo,
        m_locale.t(Tr::openingHint),
    });
}
