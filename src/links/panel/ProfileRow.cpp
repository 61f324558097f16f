/*
 * Lays out one profile of the link panel from left to right: key number, round avatar, name,
 * symbol. ProfileRow creates these children once from a ProfileLook and keeps no reference to it,
 * so a changed profile needs a new row. The avatar, name and symbol paint themselves from values
 * fixed at construction. The name takes the spare width and is the part that gives way when the
 * row is narrow.
 */
#include "links/panel/ProfileRow.h"
#include "style/Symbols.h"
#include "ui/EmojiText.h"

#include <QLabel>
#include "style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSymbolSide = 18;

class SymbolView : public QWidget {
public:
    SymbolView(const QString& symbol, const QColor& tint, QWidget* parent)
        : QWidget(parent)
        , m_symbol(symbol)
        , m_tint(tint)
    {
        setFixedSize(kSymbolSide, kSymbolSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, m_symbol, QRectF(rect()).center(), kSymbolSide, m_tint);
    }

private:
    QString m_symbol;
    QColor m_tint;
};

// A profile name on one line, cut with an ellipsis when the row is too narrow.
class NameLabel : public QWidget {
public:
    NameLabel(const QString& name, QWidget* parent)
        : QWidget(parent)
        , m_name(name)
    {
        setFont(Theme::font(14, QFont::DemiBold, true));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The text is painted by hand, so assistive tools learn it from here.
        setAccessibleName(name);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_name), fontMetrics().height()}; }
    // A minimum width of 0 lets the layout squeeze the label below its text, which is when
    // paintEvent() cuts the name.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Theme::label());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_name, Qt::ElideRight, width()));
    }

private:
    QString m_name;
};

} // namespace

AvatarDisc::AvatarDisc(std::optional<QImage> photo, std::optional<QColor> colour, QString emoji, QString initial,
                       QWidget* parent)
    : QWidget(parent)
    , m_photo(std::move(photo))
    , m_colour(std::move(colour))
    , m_emoji(std::move(emoji))
    , m_initial(std::move(initial))
{
    setFixedSize(kSide, kSide);
}

void AvatarDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(rect());
    QPainterPath clip;
    clip.addEllipse(circle);
    // An image that is present but null counts as no photo and falls through to the coloured disc.
    if (m_photo && !m_photo->isNull()) {
        // Scaled to fill, centred, clipped to the circle.
        const qreal dpr = devicePixelRatioF();
        // Scaled in device pixels to stay sharp on dense screens. At ratio 2 the 26-pixel circle
        // needs 52 x 52, so a 300 x 200 photo becomes 78 x 52, and the source below starts at x =
        // (78 - 52) / 2 = 13, cutting the same amount from both sides.
        const QImage scaled = m_photo->scaled((circle.size() * dpr).toSize(), Qt::KeepAspectRatioByExpanding,
                                              Qt::SmoothTransformation);
        const QRectF source((scaled.width() - circle.width() * dpr) / 2, (scaled.height() - circle.height() * dpr) / 2,
                            circle.width() * dpr, circle.height() * dpr);
        painter.setClipPath(clip);
        painter.drawImage(circle, scaled, source);
        return;
    }
    painter.fillPath(clip, m_colour ? *m_colour : Theme::withAlpha(Theme::gray(), 0.4));
    if (!m_emoji.isEmpty()) {
        EmojiText::paint(painter, m_emoji, circle.center(), kSide * 0.5);
    } else if (!m_initial.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(Theme::font(12, QFont::Bold, true));
        painter.drawText(circle, Qt::AlignCenter, m_initial);
    }
}

ProfileRow::ProfileRow(const ProfileLook& look, int number, const QString& symbol, const QColor& tint, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The number key that chooses the row (1 to 9).
    auto* key = new QLabel(number >= 1 && number <= 9 ? QString::number(number) : QString(), this);
    key->setObjectName(QStringLiteral("numeroDeLigne"));
    key->setFont(Theme::font(11, QFont::DemiBold, true));
    // The width is fixed even when the text is empty, so the avatars of rows past 9 stay in line
    // with the others.
    key->setFixedWidth(12);
    key->setAlignment(Qt::AlignCenter);
    QPalette palette = key->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    key->setPalette(palette);
    row->addWidget(key, 0, Qt::AlignVCenter);
    // An empty nickname gives an empty initial, and the disc then shows no letter. AvatarDisc
    // draws the initial just when there is no emoji.
    const QString initial = look.nickname.isEmpty() ? QString() : look.nickname.left(1).toUpper();
    row->addWidget(new AvatarDisc(look.photo, look.colour, look.emoji, initial, this), 0, Qt::AlignVCenter);
    // The stretch of 1, against 0 for the other children, gives the name the spare width and
    // pushes the symbol to the right edge.
    row->addWidget(new NameLabel(look.nickname, this), 1, Qt::AlignVCenter);
    row->addWidget(new SymbolView(symbol, tint, this), 0, Qt::AlignVCenter);
}
