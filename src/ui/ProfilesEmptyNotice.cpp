/*
 * Explains an empty profile list and offers ways out when the profiles file cannot be read. What
 * is shown is worked out in refresh from the model's issue and the selected family; this widget
 * listens to no model or language signal, so its owner must call refresh when either changes. The
 * buttons act on the model or the platform and leave the texts alone: the result of a retry or a
 * granted folder shows only once refresh runs again.
 */
#include "ui/ProfilesEmptyNotice.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "model/ProfilesAccess.h"
#include "platform/FileAccess.h"
#include "platform/SystemTexts.h"
#include "platform/Workspace.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The Full Disk Access pane of the system settings; nothing answers it where there is none.
const char* const kPrivacySettings = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

// The style sheet replaces the native look, so keyboard focus needs its own sign: a border of 2
// pixels instead of 1.
QPushButton* smallButton(QWidget* parent, bool prominent)
{
    auto* button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(11, QFont::Medium));
    const QString look = prominent
        ? QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 5px; padding: 3px 9px; }"
                         "QPushButton:focus { border: 2px solid %2; }")
              .arg(Theme::blue().name(), Theme::indigo().name())
        : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid rgba(0,0,0,40); border-radius: 5px; padding: 3px 9px; }"
                         "QPushButton:focus { border: 2px solid %2; }")
              .arg(Theme::label().name(), Theme::blue().name());
    button->setStyleSheet(look);
    // Never squeezed: the list column widens for them instead.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The three buttons take m_buttons as their parent, so that member has to be declared, and thus
// initialised, before them.
ProfilesEmptyNotice::ProfilesEmptyNotice(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_icon(new QLabel(this))
    , m_message(new QLabel(this))
    , m_hint(new QLabel(this))
    , m_buttons(new QWidget(this))
    , m_grant(smallButton(m_buttons, true))
    , m_privacy(smallButton(m_buttons, false))
    , m_retry(smallButton(m_buttons, false))
{
    setObjectName(QStringLiteral("profilesEmptyNotice"));
    m_message->setWordWrap(true);
    m_message->setFont(Theme::font(12));
    m_hint->setWordWrap(true);
    m_hint->setFont(Theme::font(11));
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_hint->setPalette(hintPalette);
    m_icon->setFixedSize(16, 16);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // Kept at the top, beside the first line, when the message wraps.
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_message, 1);

    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(m_grant);
    buttons->addWidget(m_privacy);
    buttons->addWidget(m_retry);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addLayout(top);
    column->addWidget(m_hint);
    column->addWidget(m_buttons);

    connect(m_grant, &QPushButton::clicked, this, &ProfilesEmptyNotice::grantAccess);
    connect(m_privacy, &QPushButton::clicked, this, &ProfilesEmptyNotice::openPrivacy);
    connect(m_retry, &QPushButton::clicked, this, [this] { m_state.reload(); });
    refresh();
}

// Three cases: no issue gives a question mark in the secondary colour and the advice to create a
// profile; noFile gives the orange triangle with its message alone; unreadable adds the hint and
// the buttons. The texts are set even while hidden, so this also serves a change of language.
void ProfilesEmptyNotice::refresh()
{
    const auto issue = m_state.profilesIssue();
    QColor color = Theme::orange();
    if (!issue) {
        m_symbol = QStringLiteral("person.crop.circle.badge.questionmark");
        color = Theme::secondaryLabel();
        m_message->setText(m_locale.t(Tr::profilesNoneCreate));
    } else {
        m_symbol = QStringLiteral("exclamationmark.triangle.fill");
        m_message->setText(m_locale.t(*issue == AppState::ProfilesIssue::noFile ? Tr::profilesNoFile : Tr::profilesUnreadable));
    }
    m_icon->setPixmap(Symbols::icon(m_symbol, color, 16).pixmap(16, 16));
    const bool unreadable = issue == AppState::ProfilesIssue::unreadable;
    m_hint->setVisible(unreadable);
    m_buttons->setVisible(unreadable);
    QString hint = m_locale.t(Tr::profilesUnreadableHint);
    // The three-argument arg fills its places in one pass, so a path that itself contains %2 is
    // not altered. Without a reported problem the general hint stands alone.
    if (unreadable) {
        // Which permission is missing, in the file system's terms.
        if (const auto problem = platform::readAccessProblem(m_state.selectedFamily().profilesIniPath()))
            hint += QStringLiteral("\n") + m_locale.t(problem->folder ? Tr::accessProblemFolder : Tr::accessProblemFile)
                                               .arg(problem->path, problem->owner, problem->permissions);
    }
    m_hint->setText(hint);
    m_grant->setText(m_locale.t(Tr::grantAccess));
    m_privacy->setText(m_locale.t(Tr::openPrivacySettings));
    m_retry->setText(m_locale.t(Tr::retry));
}

QString ProfilesEmptyNotice::message() const { return m_message->text(); }

// Asks for the hidden flag, not for visibility: isVisible would be false as long as the window
// itself is not shown, whatever refresh decided.
bool ProfilesEmptyNotice::showsRecovery() const { return !m_buttons->isHidden(); }

void ProfilesEmptyNotice::openPrivacy()
{
    if (platform::textsOfThisSystem() == platform::SystemTexts::macOS) {
        platform::Workspace::shared().openURL(QUrl(QString::fromLatin1(kPrivacySettings)));
        return;
    }
    // Here the file manager shows the file (or its folder) whose permissions keep it out.
    const QString ini = m_state.selectedFamily().profilesIniPath();
    // Checked again at the click, as the permissions may have changed since the last refresh; with
    // no problem reported the file itself is shown.
    const auto problem = platform::readAccessProblem(ini);
    platform::Workspace::shared().revealInFileManager({problem ? problem->path : ini});
}

void ProfilesEmptyNotice::grantAccess()
{
    const AppFamily& family = m_state.selectedFamily();
    // Access is asked for the folder that holds the file: /a/b/profiles.ini gives /a/b.
    const QString folder = QFileInfo(family.profilesIniPath()).path();
    // When the request does not succeed, the model is not told and the notice stays as it is.
    if (ProfilesAccess::demander(family.id, folder, m_locale.t(Tr::grantAccessPrompt), m_locale.t(Tr::grantAccessMessage)))
        m_state.accesRendu();
}

void ProfilesEmptyNotice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The quaternary label colour at half opacity.
    p.setBrush(Theme::black(0.05));
    p.drawPath(Theme::continuousRoundedRect(QRectF(rect()), 10));
}
