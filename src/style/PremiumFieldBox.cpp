/*
 * Builds a caption over a framed row that holds an optional icon and the caller's widget. The
 * constructor assembles it once through nested layouts, and two private widgets paint the frame
 * and the icon. The frame looks up the theme at each paint, while the caption and default icon
 * colours are fixed at construction.
 */
#include "style/PremiumFieldBox.h"

#include "style/Cards.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kBoxRadius = 10.0;

class FieldFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Theme::isDark(this);
        p.fillPath(Theme::continuousRoundedRect(rect(), kBoxRadius), dark ? Theme::white(0.1) : QColor(Qt::white));
        Cards::strokeInside(p, rect(), kBoxRadius, 1.0, Theme::withAlpha(Theme::label(dark), 0.1 / 0.85));
    }
};

class SymbolView : public QWidget {
public:
    SymbolView(QString symbol, QColor color, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol)), m_color(color)
    {
        // The 14-point glyph is painted on a canvas 14 * 1.2 = 16.8 points wide, which fits in 18.
        setFixedWidth(18);
        setMinimumHeight(18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(p, m_symbol, QRectF(rect()).center(), 14, m_color);
    }

private:
    QString m_symbol;
    QColor m_color;
};

} // namespace

PremiumFieldBox::PremiumFieldBox(const QString& label, const QString& symbol, std::optional<QColor> iconTint,
                                 QWidget* content, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    m_label->setFont(Theme::font(12, QFont::DemiBold, true));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel(Theme::isDark(this)));
    m_label->setPalette(palette);
    column->addWidget(m_label);

    auto* frame = new FieldFrame(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 11, 12, 11);
    row->setSpacing(10);
    // With no symbol the content starts at the frame's left margin, with no gap kept for an icon.
    if (!symbol.isEmpty())
        row->addWidget(new SymbolView(symbol, iconTint.value_or(Theme::secondaryLabel(Theme::isDark(this))), frame));
    // The layout makes the frame the content's parent, so the box deletes it; null leaves the row
    // without an input.
    if (content)
        row->addWidget(content, 1);
    column->addWidget(frame);
}
