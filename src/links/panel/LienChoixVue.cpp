#include "links/panel/LienChoixVue.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "links/panel/ProfileRow.h"
#include "model/AppState.h"
#include "style/Buttons.h"
#include "style/CorvelleIcon.h"
#include "style/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 22;
constexpr int kSpacing = 16;
constexpr int kRowSpacing = 8;
constexpr qreal kCornerRadius = 22;

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QLabel* textLabel(const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

LienChoixVue::LienChoixVue(AppState& state, LocaleStore& locale, std::function<void(QSize)> onTaille, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_onTaille(std::move(onTaille))
{
    setObjectName(QStringLiteral("LienChoixVue"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->setSizeConstraint(QLayout::SetNoConstraint);

    // 1. Header: the logo, then the title over the message.
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(new CorvelleIcon(38, false, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = textLabel(Theme::font(16, QFont::Bold, true), Theme::label(), this);
    m_message = textLabel(Theme::font(12, QFont::Normal, true), Theme::secondaryLabel(), this);
    m_message->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    header->addLayout(texts, 1);
    column->addLayout(header);

    // 2-3. The open profiles, then (on demand) the others.
    const auto rowColumn = [this] {
        auto* box = new QWidget(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kRowSpacing);
        return box;
    };
    m_openRows = rowColumn();
    m_otherRows = rowColumn();
    column->addWidget(m_openRows);
    column->addWidget(m_otherRows);

    // 4. Cancel and the toggle of the other profiles, of equal width.
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    m_cancel = new WhiteReliefButton(QString(), Theme::red(), this);
    m_cancel->setObjectName(QStringLiteral("annuler"));
    m_cancel->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_cancel->setLabelFont(Theme::font(12.5, QFont::DemiBold, true));
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_state.cancelURLPicker(); });
    m_others = new WhiteReliefButton(QString(), Theme::purple(), this);
    m_others->setObjectName(QStringLiteral("autresProfils"));
    m_others->setLabelFont(Theme::font(12.5, QFont::DemiBold, true));
    m_others->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_others, &QAbstractButton::clicked, this, [this] {
        m_montrerAutres = !m_montrerAutres;
        rebuildRows();
    });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_others, 1);
    column->addLayout(buttons);

    connect(&m_state, &AppState::changed, this, &LienChoixVue::rebuildRows);
    connect(&m_locale, &LocaleStore::languageChanged, this, &LienChoixVue::updateTexts);
    updateTexts();
    rebuildRows();
}

QStringList LienChoixVue::autresProfils() const
{
    QStringList autres;
    for (const QString& name : m_state.profiles())
        if (!m_state.urlPickerProfiles().contains(name))
            autres.append(name);
    return autres;
}

WhiteReliefButton* LienChoixVue::ligne(const QString& name, const QString& icone, const QColor& teinte)
{
    auto* button = new WhiteReliefButton(QString(), teinte);
    button->setText(name);
    button->setAccessibleName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setContentWidget(new ProfileRow(name, m_state.photo(name), m_state.color(name), icone, teinte));
    connect(button, &QAbstractButton::clicked, this, [this, name] { m_state.chooseURLProfile(name); });
    return button;
}

void LienChoixVue::rebuildRows()
{
    // Once the choice is made the panel is about to close: keep what it shows.
    if (m_state.urlPickerProfiles().isEmpty() && !m_openRows->layout()->isEmpty())
        return;
    const QStringList autres = autresProfils();
    clearLayout(m_openRows->layout());
    for (const QString& name : m_state.urlPickerProfiles()) {
        WhiteReliefButton* row = ligne(name, QStringLiteral("arrow.right.circle.fill"), Theme::blue());
        row->setObjectName(QStringLiteral("ligneOuverte"));
        m_openRows->layout()->addWidget(row);
        row->show(); // at once, so that the next measure counts it
    }
    clearLayout(m_otherRows->layout());
    if (m_montrerAutres) {
        for (const QString& name : autres) {
            WhiteReliefButton* row = ligne(name, QStringLiteral("arrow.up.forward.app.fill"), Theme::purple());
            row->setObjectName(QStringLiteral("ligneAutre"));
            m_otherRows->layout()->addWidget(row);
            row->show();
        }
    }
    m_otherRows->setVisible(m_montrerAutres && !autres.isEmpty());
    m_others->setVisible(!autres.isEmpty());
    m_others->setSymbol(m_montrerAutres ? QStringLiteral("chevron.up.circle.fill")
                                        : QStringLiteral("person.crop.circle.badge.plus"));
    reportSize();
}

void LienChoixVue::updateTexts()
{
    m_title->setText(m_locale.t(Tr::openLinkTitle));
    m_message->setText(m_locale.t(Tr::openLinkMessage));
    m_cancel->setText(m_locale.t(Tr::cancel));
    m_others->setText(m_locale.t(Tr::otherProfiles));
    m_cancel->updateGeometry();
    m_others->updateGeometry();
    reportSize();
}

QSize LienChoixVue::tailleVoulue() const
{
    layout()->activate();
    return {kWidth, layout()->totalHeightForWidth(kWidth)};
}

void LienChoixVue::reportSize()
{
    // Layouts settle on a later pass; measure then.
    QTimer::singleShot(0, this, [this] {
        layout()->invalidate();
        const QSize size = tailleVoulue();
        if (size == m_reported)
            return;
        m_reported = size;
        if (m_onTaille)
            m_onTaille(size);
    });
}

bool LienChoixVue::event(QEvent* event)
{
    // The size reader: any change of what the content needs is reported.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        reportSize();
    return handled;
}

void LienChoixVue::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::ActiveWindowFocusReason);
    reportSize();
}

void LienChoixVue::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_state.cancelURLPicker();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LienChoixVue::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White in the dark appearance too, with a faint black edge drawn inside.
    const QRectF body(rect());
    // Under a window mask the edge is cut hard: paint it white to the cut, so
    // that no soft edge blends with what a non-compositing display puts behind.
    if (!window()->mask().isEmpty())
        painter.fillRect(rect(), Qt::white);
    painter.fillPath(Theme::continuousRoundedRect(body, kCornerRadius), Qt::white);
    painter.setPen(QPen(Theme::black(0.06), 1));
    painter.drawPath(Theme::continuousRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));
}
