/*
 * Builds the About page as one centred column of labels, the folding card and a clickable credit.
 * The constructor creates the widgets, mostly without text, and keeps pointers to those whose
 * words depend on the language. One method then fills them in, once at the end of construction and
 * again at each language change. A click on the credit builds the address for the current language
 * and passes it to a replaceable opener.
 */
#include "app/views/AboutView.h"
#include "app/BundleInfo.h"
#include "app/views/DeveloperCard.h"
#include "app/views/GradientText.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "platform/Workspace.h"
#include "style/CorvelleIcon.h"
#include "style/Modifiers.h"
#include "style/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Makes an empty, centred, wrapping label. The colour goes in through the palette, so no style
// sheet is involved.
QLabel* textLabel(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The credit link: gradient text, pointing hand, no focus; a click opens it.
class CreditLink : public GradientText {
public:
    CreditLink(const QString& text, std::function<void()> action, QWidget* parent)
        : GradientText(text, Theme::font(12, QFont::DemiBold, true), QColor::fromRgbF(0.45f, 0.29f, 0.85f),
                       QColor::fromRgbF(0.85f, 0.35f, 0.6f), Qt::Horizontal, parent)
        , m_action(std::move(action))
    {
        setFocusPolicy(Qt::NoFocus);
        Modifiers::pointingHandCursor(this);
    }

protected:
    // Acts on release, and just when the pointer is still over the text: pressing, dragging away
    // and letting go cancels the click.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Keeps a reference to the locale store, which must therefore outlive the view. The version text
// is worked out once here, while the word before it follows the language.
AboutView::AboutView(LocaleStore& locale, const QVariantMap& bundleInfo, QWidget* parent)
    : QWidget(parent)
    , m_locale(locale)
    , m_version(BundleInfo::displayVersion(bundleInfo))
    , m_opener([](const QUrl& url) { platform::Workspace::shared().openURL(url); })
{
    setFixedWidth(380);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::premiumBackground());
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(14);
    column->setAlignment(Qt::AlignHCenter);

    auto* icon = new CorvelleIcon(104, true, this);
    column->addSpacing(4);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    // The name is the same in each language, so no pointer to it is kept.
    column->addWidget(new GradientText(QStringLiteral("Corvelle"), Theme::font(26, QFont::Bold, true),
                                       QColor::fromRgbF(0.17f, 0.16f, 0.32f), QColor::fromRgbF(0.44f, 0.29f, 0.72f),
                                       Qt::Vertical, this),
                      0, Qt::AlignHCenter);

    m_tagline = textLabel(Theme::font(13, QFont::Medium, true), Theme::secondaryLabel(), this);
    column->addWidget(m_tagline);

    m_badge = new QLabel(this);
    m_badge->setFont(Theme::font(12, QFont::DemiBold, true));
    // The 5 above and 5 below are the 10 that the corner radius computed in retranslate() counts
    // on; change them together.
    m_badge->setContentsMargins(12, 5, 12, 5);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);

    m_card = new DeveloperCard(locale, this);
    column->addWidget(m_card, 0, Qt::AlignHCenter);

    m_credits = textLabel(Theme::font(11.5, QFont::Normal, true), Theme::secondaryLabel(), this);
    column->addWidget(m_credits);

    auto* creditRow = new QHBoxLayout;
    creditRow->setSpacing(5);
    creditRow->addStretch(1);
    m_madeWith = textLabel(Theme::font(12, QFont::DemiBold, true), Theme::secondaryLabel(), this);
    // Between two stretches a wrapping label could be squeezed onto several lines; these words
    // must stay on one line beside the link.
    m_madeWith->setWordWrap(false);
    creditRow->addWidget(m_madeWith, 0, Qt::AlignVCenter);
    // The action calls openCreditLink() at click time, so an opener set after construction and a
    // later language both count.
    creditRow->addWidget(new CreditLink(QString::fromUtf8(DeveloperCard::kMakerName), [this] { openCreditLink(); }, this), 0,
                         Qt::AlignVCenter);
    creditRow->addStretch(1);
    column->addLayout(creditRow);

    m_disclaimer = textLabel(Theme::font(10, QFont::Normal, true), Theme::tertiaryLabel(), this);
    column->addSpacing(2);
    column->addWidget(m_disclaimer);

    // Connected and called last, because retranslate() uses the label pointers, which are unset
    // until the lines above have run.
    connect(&m_locale, &LocaleStore::languageChanged, this, &AboutView::retranslate);
    retranslate();
}

QString AboutView::versionBadgeText() const
{
    return m_locale.t(Tr::aboutVersion) + QLatin1Char(' ') + m_version;
}

// Built afresh at each call from the current language; a language code of "fr" gives the query
// "lang=fr".
QUrl AboutView::creditLink() const
{
    QUrl url(QString::fromLatin1(kMakerHomePage));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), Languages::rawValue(m_locale.language()));
    url.setQuery(query);
    return url;
}

void AboutView::openCreditLink()
{
    m_opener(creditLink());
}

// Sets again each text that depends on the language. The badge's style is rebuilt along with them,
// though it depends on the theme and the font.
void AboutView::retranslate()
{
    m_tagline->setText(m_locale.t(Tr::aboutTagline));
    // The capsule: purple at 12 % under purple text.
    const QColor purple = Theme::purple();
    // The radius is half the badge's height, which rounds the ends fully: a font 16 high plus 10
    // of margins gives (16 + 10) / 2 = 13.
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 0.12); border-radius: %5px; }")
                               .arg(purple.name())
                               .arg(purple.red())
                               .arg(purple.green())
                               .arg(purple.blue())
                               .arg((QFontMetrics(m_badge->font()).height() + 10) / 2));
    m_badge->setText(versionBadgeText());
    m_credits->setText(m_locale.t(Tr::aboutCredits));
    m_madeWith->setText(m_locale.t(Tr::madeWith));
    m_disclaimer->setText(m_locale.t(Tr::aboutDisclaimer));
}
