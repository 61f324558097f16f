/*
 * Draws the selected family's name and version as a flat link. The model's change signal runs
 * refresh, which rebuilds the label, the tooltip and the cursor and decides whether the program
 * comes from system packages; the click and the symbol at the end of the line both follow that one
 * flag. Size and painting measure the same text with the same font.
 */
#include "ui/VersionLine.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/ApplicationOrigin.h"
#include "platform/Workspace.h"
#include "style/Modifiers.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/FamilyPicker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QUrl>

namespace {
constexpr qreal kSpacing = 6;
constexpr qreal kSymbolSize = 10;
constexpr qreal kArrowSize = 8.5;

QFont textFont() { return Theme::font(11.5, QFont::DemiBold, true); }
} // namespace

VersionLine::VersionLine(AppState& state, QWidget* parent)
    : QAbstractButton(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("versionLine"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Modifiers::pointingHandCursor(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_fromSystem)
            return; // the system's packages keep it up to date: nothing to download
        // A malformed address, or one without a scheme, opens nothing.
        const QUrl url(m_state.selectedFamily().downloadPage(), QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            platform::Workspace::shared().openURL(url);
    });
    connect(&m_state, &AppState::changed, this, &VersionLine::refresh);
    refresh();
}

void VersionLine::refresh()
{
    const AppFamily& family = m_state.selectedFamily();
    // The version people know, without the package's own additions.
    const auto version = m_state.sourceVersionString();
    const QString shown = version ? platform::upstreamVersion(*version) : QString();
    // Without a version the label is the family's name alone.
    const QString label = !shown.isEmpty() ? family.label + QLatin1Char(' ') + shown : family.label;
    const auto selected = m_state.selectedVersion();
    // With no version selected this is false, and the click leads to the download page.
    m_fromSystem = selected && platform::fromSystemPackages(QLR::getFirefoxPath(*selected));
    // Runs on every change signal, so the layout is disturbed only when the label differs.
    if (label != text()) {
        setText(label);
        updateGeometry();
    }
    // The tooltip keeps the full version string, of which the label shows only the upstream part.
    setToolTip(m_fromSystem ? (m_locale ? m_locale->t(Tr::versionFromSystem) : QString()) + QStringLiteral(" (")
                                  + version.value_or(QString()) + QLatin1Char(')')
                            : family.downloadPage());
    setCursor(m_fromSystem ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleName(label);
    update();
}

QSize VersionLine::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    // The same steps as in paintEvent, so change both together. For a text 80 wide: 13 + 6 + 80 +
    // 6 + 10.5 = 115.5; the added 1 makes 116.5, rounded to 117.
    const qreal width = kSymbolSize + 3 + kSpacing + metrics.horizontalAdvance(text()) + kSpacing + kArrowSize + 2;
    return QSizeF(width + 1, metrics.height() + 2).toSize();
}

void VersionLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppFamily& family = m_state.selectedFamily();
    const qreal midY = height() / 2.0;
    qreal x = 0;
    Symbols::paint(p, family.symbol, QPointF(x + (kSymbolSize + 3) / 2, midY), kSymbolSize, familyTint(family));
    x += kSymbolSize + 3 + kSpacing;
    const QFontMetricsF metrics(textFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    p.setFont(textFont());
    p.setPen(Theme::secondaryLabel());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + kSpacing;
    // Where the browser came from: the system's packages, or its maker's download page.
    Symbols::paint(p, m_fromSystem ? QStringLiteral("shippingbox.fill") : QStringLiteral("arrow.up.right"),
                   QPointF(x + (kArrowSize + 2) / 2, midY), kArrowSize, Theme::withAlpha(Theme::blue(), 0.7));
}

// Null is accepted: refresh then leaves the translated words out of the tooltip. The unique
// connection keeps a second call with the same store from refreshing twice per language change.
void VersionLine::setLocale(LocaleStore* locale)
{
    m_locale = locale;
    if (locale)
        connect(locale, &LocaleStore::languageChanged, this, &VersionLine::refresh, Qt::UniqueConnection);
    refresh();
}
