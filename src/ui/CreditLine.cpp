/*
 * Shows a centred line of text followed by a clickable maker's name that opens the maker's page in
 * the current language. A language change runs retranslate(), which renews the text and the link's
 * tooltip; the page address is built afresh by makerPage() for each use, so the tooltip and the
 * click agree.
 */
#include "ui/CreditLine.h"

#include "i18n/Language.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "platform/Workspace.h"
#include "style/Modifiers.h"
#include "style/Theme.h"
#include "ui/EmojiText.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Shared by the label, the link's size and its painting, so that the measured width fits the drawn
// text.
QFont creditFont() { return Theme::font(11.5, QFont::DemiBold, true); }

// The maker's name, filled with a leading-to-trailing gradient.
class GradientLink : public QAbstractButton {
public:
    explicit GradientLink(const QString& text, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(text);
        // The link responds to the mouse but stays out of the Tab order.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Modifiers::pointingHandCursor(this);
    }
    QSize sizeHint() const override
    {
        // Adds a small allowance to the measured text before rounding: 80.4 wide becomes 82.4,
        // then 82.
        const QFontMetricsF metrics(creditFont());
        return QSizeF(metrics.horizontalAdvance(text()) + 2, metrics.height() + 1).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs over the widget's width. The fixed size policy keeps that close to the
        // text's width, so the name shows the full range of colour.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor::fromRgbF(0.45, 0.29, 0.85));
        gradient.setColorAt(1, QColor::fromRgbF(0.85, 0.35, 0.6));
        p.setFont(creditFont());
        // Text is drawn with the pen, so the gradient has to be the pen's brush.
        p.setPen(QPen(QBrush(gradient), 1));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

CreditLine::CreditLine(LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_locale(locale)
    , m_text(new QLabel(this))
    , m_link(new GradientLink(QString::fromUtf8(kMakerName), this))
{
    // The heart is an emoji: the colour font stands in for the glyphs the text
    // font lacks, so that it is drawn red (as in About), not as a grey outline.
    QFont font = creditFont();
    font.setFamilies(font.families() << EmojiText::font(11.5).family());
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_text->setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(4);
    // Equal stretches on both sides keep the pair centred.
    row->addStretch();
    row->addWidget(m_text);
    row->addWidget(m_link);
    row->addStretch();
    connect(m_link, &QAbstractButton::clicked, this, [this] { platform::Workspace::shared().openURL(makerPage()); });
    connect(&m_locale, &LocaleStore::languageChanged, this, &CreditLine::retranslate);
    retranslate();
}

QUrl CreditLine::makerPage() const
{
    QUrl url(QString::fromLatin1(kMakerHomePage));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), Languages::rawValue(m_locale.language()));
    // Replaces any query the base address may already have.
    url.setQuery(query);
    return url;
}

void CreditLine::retranslate()
{
    m_text->setText(m_locale.t(Tr::madeWith));
    m_link->setToolTip(makerPage().toString());
}
