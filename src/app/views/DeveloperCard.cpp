/*
 * Draws a card that folds and unfolds under a clickable header. A click flips the wanted state and
 * sends a spring towards 0 or 1; each change of the spring comes back as a progress value. That
 * one value drives the chevron's angle, the height and fade of the details, and the size of the
 * surrounding window. The details are built once and hidden while folded, not created on demand.
 */
#include "app/views/DeveloperCard.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Cards.h"
#include "style/Modifiers.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/ProfileAvatar.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kDeveloperColor = QColor::fromRgbF(0.44f, 0.29f, 0.72f);

// The header: symbol, title, flexible space, chevron turned by the progress.
class CardHeader : public QAbstractButton {
public:
    // Takes the full width offered but keeps the height of its size hint.
    explicit CardHeader(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Modifiers::pointingHandCursor(this);
    }
    void setTurn(double turn)
    {
        m_turn = turn;
        update();
    }
    // The 20 is the inset of 10 that paintEvent() leaves above and below; the 18 keeps room for
    // the symbol when the font is small.
    QSize sizeHint() const override
    {
        return QSize(260, std::max(QFontMetrics(Theme::font(12.5, QFont::DemiBold, true)).height(), 18) + 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF inner = QRectF(rect()).adjusted(14, 10, -14, -10);
        const qreal midY = inner.center().y();
        Symbols::paint(p, QStringLiteral("person.crop.circle.fill"), QPointF(inner.left() + 9, midY), 17, Theme::purple());
        p.setFont(Theme::font(12.5, QFont::DemiBold, true));
        p.setPen(Theme::label());
        // In a header 260 wide the inner box is 232. The title starts 26 in and gets 172, so it
        // ends at 198, clear of the chevron centred at 226.
        p.drawText(QRectF(inner.left() + 18 + 8, inner.top(), inner.width() - 60, inner.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
        p.save();
        // Moving the origin to the chevron before rotating makes it turn about its own centre. A
        // turn of 1 is 180 degrees, so it points up when unfolded.
        p.translate(inner.right() - 6, midY);
        p.rotate(180.0 * m_turn);
        Symbols::paint(p, QStringLiteral("chevron.down"), QPointF(0, 0), 12, Theme::secondaryLabel());
        p.restore();
    }

private:
    double m_turn = 0;
};

QWidget* divider(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setFixedHeight(1);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(12, 0, 12, 0);
    auto* line = new QWidget(holder);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::black(0.1));
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

} // namespace

// The column has no margins, so the header reaches the card's edges and its whole surface takes
// clicks.
DeveloperCard::DeveloperCard(LocaleStore& locale, QWidget* parent)
    : WhiteReliefBox(14, Theme::purple(), false, parent), m_locale(locale), m_progress(Spring{0.34, 0.82})
{
    setFixedWidth(260);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new CardHeader(this);
    // Stored as a plain widget because the header's class is local to this file; later uses cast
    // it back.
    m_header = header;
    column->addWidget(header);
    connect(header, &QAbstractButton::clicked, this, &DeveloperCard::toggle);

    m_details = new QWidget(this);
    auto* detailsColumn = new QVBoxLayout(m_details);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(0);
    detailsColumn->addWidget(divider(m_details));
    auto* row = new QWidget(m_details);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(14, 10, 14, 10);
    rowLayout->setSpacing(10);
    rowLayout->addWidget(new ProfileAvatar(std::nullopt, QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x92\xBB"),
                                           kDeveloperColor, QString::fromUtf8(kDeveloperName), 34, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* name = new QLabel(QString::fromUtf8(kDeveloperName), row);
    name->setFont(Theme::font(13, QFont::Bold, true));
    auto* maker = new QLabel(QString::fromUtf8(kMakerName), row);
    maker->setFont(Theme::font(11, QFont::Medium, true));
    QPalette secondary = maker->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondaryLabel());
    maker->setPalette(secondary);
    names->addWidget(name);
    names->addWidget(maker);
    rowLayout->addLayout(names);
    rowLayout->addStretch(1);
    detailsColumn->addWidget(row);
    column->addWidget(m_details);

    connect(&m_progress, &SpringAnimation::changed, this, &DeveloperCard::applyProgress);
    // Puts the card in its folded state before it is first shown, without waiting for the spring
    // to report a change.
    applyProgress(0);

    connect(&m_locale, &LocaleStore::languageChanged, this, &DeveloperCard::retranslate);
    retranslate();
}

// Just the header's title is translated; the two names in the details are fixed.
void DeveloperCard::retranslate()
{
    static_cast<QAbstractButton*>(m_header)->setText(m_locale.t(Tr::developer));
}

// A click during the animation simply makes the other end the new target.
void DeveloperCard::toggle()
{
    m_showDeveloper = !m_showDeveloper;
    m_progress.animateTo(m_showDeveloper ? 1.0 : 0.0);
}

void DeveloperCard::finishAnimation()
{
    m_progress.setImmediately(m_progress.target());
    // Applied directly too, so that the layout is final on return whether or not the spring
    // announces the jump.
    applyProgress(m_progress.target());
}

// Lays out the card for one progress value. It runs at each step of the animation, so it must cope
// with being called repeatedly with any value.
void DeveloperCard::applyProgress(double progress)
{
    // A spring may overshoot: at 1.05 the chevron turns to 189 degrees, while the height and
    // opacity stay at 1.
    const double shown = std::clamp(progress, 0.0, 1.0);
    static_cast<CardHeader*>(m_header)->setTurn(progress);
    // The row enters from the top edge: its height opens as it fades in.
    m_details->setVisible(shown > 0.001);
    // Half way, details that want 56 pixels get at most 28.
    m_details->setMaximumHeight(int(std::lround(shown * m_details->sizeHint().height())));
    // The fade exists only while the row moves: an effect nested in the
    // card's own shadow effect draws its content out of place at rest.
    const bool moving = shown > 0.001 && shown < 0.999;
    if (moving) {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_details->graphicsEffect());
        // Created at the first moving step and reused for the following ones; the widget owns it.
        if (!fade) {
            fade = new QGraphicsOpacityEffect(m_details);
            m_details->setGraphicsEffect(fade);
        }
        fade->setOpacity(shown);
    } else if (m_details->graphicsEffect()) {
        // Setting a null effect also deletes the old one, so the next movement creates its own.
        m_details->setGraphicsEffect(nullptr);
    }
    // The window shrinks and grows with the card at each step.
    if (QWidget* window = this->window())
        window->adjustSize();
}
