/*
 * Builds a single row of widgets and turns clicks on its links, help and menu buttons into
 * signals, leaving what they open to whoever is connected. The constructor creates and places the
 * widgets without any wording, then calls retranslate(), which fills in the translated texts and
 * runs again at each language change. That call has to come last, since retranslate() uses every
 * button, including m_links, which is created in the constructor body.
 */
#include "ui/ContentHeader.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "style/CorvelleIcon.h"
#include "style/Theme.h"
#include "ui/FamilyPicker.h"
#include "ui/LanguagePicker.h"
#include "ui/SheetIconTile.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* productName(QWidget* parent)
{
    QFont font = Theme::font(27, QFont::Bold, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    auto* title = new GradientTitle(font, QColor::fromRgbF(0.17, 0.16, 0.32), QColor::fromRgbF(0.44, 0.29, 0.72), parent);
    title->setText(QStringLiteral("Corvelle"));
    title->setObjectName(QStringLiteral("productName"));
    // The title takes ownership of the effect, so nothing here has to delete it.
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setColor(Theme::withAlpha(Theme::purple(), 0.15));
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    title->setGraphicsEffect(shadow);
    return title;
}

} // namespace

ContentHeader::ContentHeader(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_locale(locale)
    , m_icon(new CorvelleIcon(52, true, this))
    , m_tagline(new QLabel(this))
    , m_family(new FamilyPicker(state, locale, this))
    , m_language(new LanguagePicker(locale, this))
    , m_help(new CircleIconButton(QStringLiteral("questionmark"), QColor::fromRgbF(0.35, 0.6, 1.0), 34, QString(), this))
    , m_menu(new CircleIconButton(QStringLiteral("line.3.horizontal"), Theme::purple(), 34, QString(), this))
{
    m_menu->setObjectName(QStringLiteral("menuButton"));
    m_menu->setFocusPolicy(Qt::StrongFocus);
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_help->setFocusPolicy(Qt::StrongFocus);
    m_tagline->setFont(Theme::font(12.5, QFont::Medium, true));
    QPalette palette = m_tagline->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_tagline->setPalette(palette);

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(productName(this));
    names->addWidget(m_tagline);

    // Only the left, right and bottom margins are zero: the 26 pixels on top push the whole row
    // down. The stretch after the names takes the spare width, which keeps the buttons at the
    // trailing edge.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 26, 0, 0);
    row->setSpacing(14);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(names);
    row->addStretch(1);
    m_links = new WhiteReliefButton(QString(), Theme::blue(), this);
    m_links->setObjectName(QStringLiteral("linksButton"));
    m_links->setSymbol(QStringLiteral("link.circle.fill"));
    m_links->setFocusPolicy(Qt::StrongFocus);
    connect(m_links, &QAbstractButton::clicked, this, &ContentHeader::linksRequested);
    row->addWidget(m_links, 0, Qt::AlignVCenter);
    row->addWidget(m_family, 0, Qt::AlignVCenter);
    row->addWidget(m_language, 0, Qt::AlignVCenter);
    row->addWidget(m_help, 0, Qt::AlignVCenter);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    connect(m_help, &QAbstractButton::clicked, this, &ContentHeader::helpRequested);
    // The point is the button's lower left corner plus a gap of 4 pixels, in screen coordinates:
    // for a button 34 pixels high, 38 pixels below its top edge.
    connect(m_menu, &QAbstractButton::clicked, this, [this] {
        emit menuRequested(m_menu->mapToGlobal(QPoint(0, m_menu->height() + 4)));
    });
    // The picker itself is the receiver, so the connection ends when the picker is destroyed.
    connect(&state, &AppState::selectedFamilyChanged, m_family, &FamilyPicker::refresh);
    connect(&m_locale, &LocaleStore::languageChanged, this, &ContentHeader::retranslate);
    retranslate();
}

void ContentHeader::retranslate()
{
    m_tagline->setText(m_locale.t(Tr::aboutTagline));
    const QString help = m_locale.t(Tr::helpMenu);
    m_help->setToolTip(help);
    m_help->setAccessibleName(help);
    m_links->setText(m_locale.t(Tr::linksButton));
    // The label's width changes with the language, so the layout is told to ask for the size
    // again.
    m_links->updateGeometry();
    const QString menu = m_locale.t(Tr::moreMenu);
    m_menu->setToolTip(menu);
    m_menu->setAccessibleName(menu);
}
