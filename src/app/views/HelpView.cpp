/*
 * Builds a scrolling help page: an icon, a title and a subtitle, then one card for each entry of a
 * fixed table. The table gives each card its symbol, its tint and pointers to its two texts. The
 * constructor makes the cards in table order with no words in them, and a single method fills in
 * the texts at the end of construction and after each language change. Cards and table entries are
 * matched by position.
 */
#include "app/views/HelpView.h"
#include "app/views/GradientText.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Cards.h"
#include "style/CorvelleIcon.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// 32 × 32, corner radius 10, the tint's gradient with a tinted shadow, the symbol in white.
class SectionBadge : public QWidget {
public:
    // The shadow is an effect on the widget, which takes ownership of it. Its corner radius of 10
    // repeats the one in paintEvent(), so that shadow and shape agree.
    SectionBadge(const QString& icon, const QColor& tint, QWidget* parent) : QWidget(parent), m_icon(icon), m_tint(tint)
    {
        setFixedSize(32, 32);
        auto* effect = new SurfaceEffect(this);
        effect->setRoundedShape(10);
        effect->setShadow({Theme::withAlpha(tint, 0.4), 5, QPointF(0, 2)});
        setGraphicsEffect(effect);
    }

protected:
    // Fills the rounded square without an outline, then paints the symbol over its centre.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::tintGradient(m_tint, rect()));
        p.drawPath(Theme::continuousRoundedRect(rect(), 10));
        Symbols::paint(p, m_icon, QRectF(rect()).center(), 14, Qt::white);
    }

private:
    QString m_icon;
    QColor m_tint;
};

// Makes an empty label that wraps, so a long translation grows downwards instead of widening the
// page.
QLabel* wrappingLabel(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// Sets up the layout and the look; both labels stay empty until setTexts() is called.
HelpSection::HelpSection(const QString& icon, const QColor& tint, QWidget* parent) : PremiumCard(16, parent)
{
    QWidget* card = this;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(9);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new SectionBadge(icon, tint, card), 0, Qt::AlignVCenter);
    m_title = wrappingLabel(Theme::font(15.5, QFont::Bold, true), Theme::label(), card);
    // The title takes the width left beside the badge, and wraps within it.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(row);
    m_body = wrappingLabel(Theme::font(12.5, QFont::Normal, true), Theme::secondaryLabel(), card);
    // Plain text keeps line breaks as written and shows characters such as < literally, where
    // automatic detection could take the body for markup.
    m_body->setTextFormat(Qt::PlainText);
    column->addWidget(m_body);
}

void HelpSection::setTexts(const QString& title, const QString& body)
{
    m_title->setText(title);
    m_body->setText(body);
}

QString HelpSection::title() const
{
    return m_title->text();
}

QString HelpSection::body() const
{
    return m_body->text();
}

// The order here is the order on the page. Each entry holds the addresses of its texts, not
// translated strings, so the table stays the same when the language changes. A new section needs
// just a new entry.
QList<HelpView::SectionSpec> HelpView::sections()
{
    return {
        {QStringLiteral("sparkles"), Theme::purple(), &Tr::helpStartTitle, &Tr::helpStartBody},
        {QStringLiteral("externaldrive.fill.badge.checkmark"), Theme::red(), &Tr::helpAccessTitle, &Tr::helpAccessBody},
        {QStringLiteral("paintpalette.fill"), Theme::pink(), &Tr::helpColorTitle, &Tr::helpColorBody},
        {QStringLiteral("gearshape.2.fill"), Theme::blue(), &Tr::helpDockTitle, &Tr::helpDockBody},
        {QStringLiteral("arrow.triangle.2.circlepath"), Theme::teal(), &Tr::helpUpdatesTitle, &Tr::helpUpdatesBody},
        {QStringLiteral("link.circle.fill"), Theme::indigo(), &Tr::helpDefaultBrowserTitle, &Tr::helpDefaultBrowserBody},
        {QStringLiteral("menubar.rectangle"), Theme::orange(), &Tr::helpMenuBarTitle, &Tr::helpMenuBarBody},
        {QStringLiteral("wrench.and.screwdriver.fill"), Theme::green(), &Tr::helpTroubleTitle, &Tr::helpTroubleBody},
    };
}

// Keeps a reference to the locale store, which must outlive the view.
HelpView::HelpView(LocaleStore& locale, QWidget* parent) : QScrollArea(parent), m_locale(locale)
{
    // A fixed width for the page; the height follows the window, which the user may stretch.
    setFixedWidth(520);
    setMinimumHeight(320);
    resize(520, 600);
    setFrameShape(QFrame::NoFrame);
    // Lets the page take the width of the visible area, which the wrapping labels need; without it
    // the page would keep its own size.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A permanent scroll bar keeps the text width constant, so lines don't wrap differently when
    // the height changes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::premiumBackground());
    setPalette(background);
    setAutoFillBackground(true);

    // Made without a parent; setWidget() below takes ownership of it.
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(background);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(12);
    header->setContentsMargins(0, 0, 0, 2);
    header->addWidget(new CorvelleIcon(78, true, page), 0, Qt::AlignHCenter);
    // Starts empty and has no width to speak of until retranslate() sets the text and the layout
    // asks for its size again.
    m_title = new GradientText(QString(), Theme::font(24, QFont::Bold, true), QColor::fromRgbF(0.17f, 0.16f, 0.32f),
                               QColor::fromRgbF(0.44f, 0.29f, 0.72f), Qt::Vertical, page);
    header->addWidget(m_title, 0, Qt::AlignHCenter);
    m_subtitle = wrappingLabel(Theme::font(12.5, QFont::Medium, true), Theme::secondaryLabel(), page);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    for (const SectionSpec& spec : sections()) {
        auto* section = new HelpSection(spec.icon, spec.tint, page);
        // Added in table order, which retranslate() relies on to pair cards with their texts.
        m_sections.append(section);
        column->addWidget(section);
    }
    // Takes up the spare height in a tall window, so the cards stay together at the top.
    column->addStretch(1);
    setWidget(page);

    // The first call comes after the cards exist, since retranslate() indexes the list for each
    // table entry.
    connect(&m_locale, &LocaleStore::languageChanged, this, &HelpView::retranslate);
    retranslate();
}

QString HelpView::titleText() const
{
    return m_title->text();
}

void HelpView::retranslate()
{
    m_title->setText(m_locale.t(Tr::helpMenu));
    m_subtitle->setText(m_locale.t(Tr::helpSubtitle));
    const QList<SectionSpec> specs = sections();
    // The table is rebuilt, but its length and order are fixed, so entry i describes card i. The
    // stored pointers are followed here, in the current language.
    for (qsizetype i = 0; i < specs.size(); ++i)
        m_sections[i]->setTexts(m_locale.t(*specs[i].title), m_locale.t(*specs[i].body));
}
