/*
 * Shows one profile as a card and turns mouse and key input into two signals, one for selection
 * and one for launch. Data flows one way: any change of state or language runs refresh(), which
 * reads everything again and ends in refreshHover(), because the hover glow depends on the
 * profile's colour. The mouse handlers share two flags and a single-shot timer: a release starts
 * the timer, a double click stops it, and only its timeout asks for selection. Keys skip the timer
 * and emit at once.
 */
#include "ui/ProfileCard.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/HoverState.h"
#include "style/Modifiers.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "style/KeyboardFocus.h"
#include "ui/ProfileAvatar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kCornerRadius = 15;
constexpr qreal kAvatarSize = 40;

// Text on one line, cut with an ellipsis when the card is too narrow, at
// its exact (possibly fractional) size.
class OneLineText : public QWidget {
public:
    OneLineText(const QFont& font, QWidget* parent) : QWidget(parent), m_font(font)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        // The size hint depends on the text, so the layout has to be told to ask for it again.
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    QSize sizeHint() const override { return {qCeil(Theme::textWidth(m_font, m_text)), minimumSizeHint().height()}; }
    // A minimum width of 0 lets the layout squeeze the text below its hint; without it a long name
    // would force the card wider instead of being cut.
    QSize minimumSizeHint() const override { return {0, qCeil(Theme::lineHeight(m_font))}; }

protected:
    // The ellipsis is worked out here from the current width, so a resize needs no handling of its
    // own and text() keeps returning the full string.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Theme::label(Theme::isDark(this)));
        Theme::drawText(painter, rect(), Qt::AlignLeft | Qt::AlignVCenter,
                        Theme::elidedText(m_font, m_text, Qt::ElideRight, width()), m_font);
    }

private:
    QFont m_font;
    QString m_text;
};

class GreenDot : public QWidget {
public:
    explicit GreenDot(QWidget* parent) : QWidget(parent) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::green());
        painter.drawEllipse(QRectF(rect()));
    }
};

class PlaySymbol : public QWidget {
public:
    explicit PlaySymbol(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QStringLiteral("play.fill"), QRectF(rect()).center(), 12, Theme::green());
    }
};

} // namespace

ProfileCard::ProfileCard(AppState& state, LocaleStore& locale, const QString& profile, bool isSelected, QWidget* parent)
    : GlassCard(kCornerRadius, isSelected, Theme::purple(), parent), m_state(state), m_locale(locale), m_profile(profile),
      m_avatar(new ProfileAvatar({}, kAvatarSize, this)), m_titleLabel(new OneLineText(Theme::font(14.5, QFont::Bold, true), this)),
      m_runningLine(new QWidget(this)), m_runningText(new QLabel(m_runningLine)), m_playSymbol(new PlaySymbol(this)),
      m_hover(new HoverState(this))
{
    setObjectName(QStringLiteral("profileCard"));
    setFocusPolicy(Qt::StrongFocus);
    KeyboardFocus::track(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Modifiers::pointingHandCursor(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 10, 13, 10);
    row->setSpacing(13);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_titleLabel);
    auto* runningRow = new QHBoxLayout(m_runningLine);
    runningRow->setContentsMargins(0, 0, 0, 0);
    runningRow->setSpacing(4);
    runningRow->addWidget(new GreenDot(m_runningLine), 0, Qt::AlignVCenter);
    m_runningText->setFont(Theme::font(11, QFont::DemiBold, true));
    QPalette green = m_runningText->palette();
    green.setColor(QPalette::WindowText, Theme::green());
    m_runningText->setPalette(green);
    runningRow->addWidget(m_runningText, 0, Qt::AlignVCenter);
    runningRow->addStretch(1);
    texts->addWidget(m_runningLine);
    // Created in the body rather than in the initialiser list, yet still ahead of the first
    // refresh(), which uses it without a null check.
    m_ownLabel = new QLabel(this);
    m_ownLabel->setObjectName(QStringLiteral("ownProfileLabel"));
    m_ownLabel->setFont(Theme::font(10.5, QFont::Medium, true));
    QPalette grey = m_ownLabel->palette();
    grey.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_ownLabel->setPalette(grey);
    texts->addWidget(m_ownLabel);
    row->addLayout(texts, 1);
    row->addWidget(m_playSymbol, 0, Qt::AlignVCenter);

    m_singleClick.setSingleShot(true);
    // The timeout is wired straight to the signal, so stopping the timer is all it takes to cancel
    // a pending selection.
    connect(&m_singleClick, &QTimer::timeout, this, &ProfileCard::selectRequested);

    // Measured from a shadow of radius 14 at offset 4, slightly larger than the radius 12 that
    // refreshHover() sets at the same offset. Keep the two in step when changing either.
    if (auto* effect = qobject_cast<SurfaceEffect*>(graphicsEffect()))
        effect->setReserve(Shadow::extent({Qt::black, 14, QPointF(0, 4)}));
    connect(m_hover, &HoverState::changed, this, &ProfileCard::refreshHover);
    connect(&m_state, &AppState::changed, this, &ProfileCard::refresh);
    connect(&m_locale, &LocaleStore::languageChanged, this, &ProfileCard::refresh);
    // Must come last: it writes to the labels, the avatar and the effect set up above.
    refresh();
}

void ProfileCard::setSelected(bool selected) { GlassCard::setSelected(selected); }

// The cast holds because the constructor creates this widget as a OneLineText. Give m_titleLabel
// another type and both this cast and the one in refresh() become invalid.
QString ProfileCard::title() const { return static_cast<OneLineText*>(m_titleLabel)->text(); }

// isHidden() reports the explicit show or hide state, so the answer is right even while the card
// or its window is not on screen, where isVisible() would be false.
bool ProfileCard::showsRunning() const { return !m_runningLine->isHidden() && !m_playSymbol->isHidden(); }

QColor ProfileCard::tint() const { return m_state.color(m_profile).value_or(Theme::purple()); }

// Differs from tint() only for a profile without a colour: the card is then purple but glows blue
// under the pointer.
QColor ProfileCard::hoverTint() const { return m_state.color(m_profile).value_or(Theme::blue()); }

void ProfileCard::refresh()
{
    const std::optional<QColor> color = m_state.color(m_profile);
    const QString pseudo = m_state.pseudo(m_profile);
    const QString emoji = m_state.emoji(m_profile);
    const bool running = m_state.runningProfiles().contains(m_profile);

    m_avatar->setLook({m_state.photo(m_profile), emoji, color, m_profile});
    // Profile "Work" with nickname "Jo" becomes "Work (Jo)"; without a nickname it stays "Work".
    // The avatar gets the bare profile name, so its initial never comes from the nickname.
    const QString title = pseudo.isEmpty() ? m_profile : m_profile + QStringLiteral(" (") + pseudo + QLatin1Char(')');
    static_cast<OneLineText*>(m_titleLabel)->setText(title);
    m_runningText->setText(m_locale.t(Tr::running));
    m_runningLine->setVisible(running);
    // The browser's own profiles are marked as such.
    const bool own = m_state.isBrowsersOwnProfile(m_profile);
    // The translated badge needs a %1 placeholder, which the selected family's label fills.
    m_ownLabel->setText(own ? m_locale.t(Tr::ownProfileBadge).arg(m_state.selectedFamily().label) : QString());
    m_ownLabel->setVisible(own);
    m_playSymbol->setVisible(running);
    setTint(color.value_or(Theme::purple()));
    setAccessibleName(title);
    setAccessibleDescription(running ? m_locale.t(Tr::running) : QString());
    refreshHover();
}

void ProfileCard::refreshHover()
{
    auto* effect = qobject_cast<SurfaceEffect*>(graphicsEffect());
    if (!effect)
        return;
    // A disabled card is held at its resting look. Otherwise the clamp keeps the opacity and
    // brightness derived from it in range: half way in, h = 0.5 gives a shadow alpha of 0.2 and a
    // brightness of 0.02. The scale below takes the hover value unclamped.
    const qreal h = isEnabled() ? std::clamp(m_hover->hover(), 0.0, 1.0) : 0.0;
    effect->setHoverShadow({Theme::withAlpha(hoverTint(), 0.4 * h), 12, QPointF(0, 4)});
    effect->setBrightness(0.04 * h);
    effect->setScale(Theme::lerp(1.0, 1.02, isEnabled() ? m_hover->hover() : 0.0));
}

void ProfileCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return GlassCard::mousePressEvent(event);
    m_pressed = true;
    // A press never starts the second half of a double click (that comes as
    // a double-click event), whatever became of the last release.
    m_secondClick = false;
    event->accept();
}

void ProfileCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release counts only after a press or double click on this card has set m_pressed;
    // other releases go to the base class.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return GlassCard::mouseReleaseEvent(event);
    m_pressed = false;
    event->accept();
    // This is the release that ends a double click. Starting the timer here would add a selection
    // request to the launch already made.
    if (m_secondClick) {
        m_secondClick = false;
        return;
    }
    // Letting go outside the card cancels the click.
    if (rect().contains(event->position().toPoint())) {
        // Wait to see whether this is the first half of a double click.
        m_singleClick.start(QApplication::doubleClickInterval());
    }
}

void ProfileCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return GlassCard::mouseDoubleClickEvent(event);
    event->accept();
    // Qt sends this event in place of the second press, so the flag has to be set here for the
    // closing release to be recognised. Flags and timer are settled before the signal goes out, so
    // the first click's selection is already cancelled when the launch handler runs.
    m_pressed = true;
    m_secondClick = true;
    m_singleClick.stop();
    emit launchRequested();
}

void ProfileCard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Key_Return is the main key and Key_Enter the one on the keypad; both launch.
    case Qt::Key_Enter:
        event->accept();
        emit launchRequested();
        return;
    case Qt::Key_Space:
        event->accept();
        emit selectRequested();
        return;
    default:
        GlassCard::keyPressEvent(event);
    }
}

void ProfileCard::paintEvent(QPaintEvent* event)
{
    GlassCard::paintEvent(event);
    if (!KeyboardFocus::shows(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn after the base class so that it lies on top of the card. The ring is inset by 3 and
    // its radius reduced by 3 (15 to 12), which keeps its corners concentric with the card's.
    Cards::strokeInside(painter, QRectF(rect()).adjusted(3, 3, -3, -3), kCornerRadius - 3, 2,
                        Theme::withAlpha(Theme::blue(), 0.6));
}
