#include "links/panel/LienChoixVue.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "links/panel/PanelPainting.h"
#include "links/panel/ReliefButton.h"
#include "model/AppState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 22;
constexpr int kSpacing = 16;
constexpr int kRowSpacing = 8;
constexpr qreal kCornerRadius = 22;
constexpr int kIconSize = 38;

// The logo of the header.
class IconeCorvelle : public QWidget {
public:
    explicit IconeCorvelle(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(kIconSize, kIconSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PanelPainting::drawCorvelleIcon(painter, QRectF(rect()));
    }
};

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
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
    setAttribute(Qt::WA_TranslucentBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->setSizeConstraint(QLayout::SetNoConstraint);

    // 1. Header: the logo, then the title over the message.
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(new IconeCorvelle(this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setFont(PanelPainting::roundedFont(16, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.85);"));
    m_message = new QLabel(this);
    m_message->setFont(PanelPainting::roundedFont(12, QFont::Normal));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: rgba(60,60,67,0.6);"));
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    header->addLayout(texts, 1);
    column->addLayout(header);

    // 2-3. The open profiles, then (on demand) the others.
    m_openRows = new QWidget(this);
    auto* openLayout = new QVBoxLayout(m_openRows);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->setSpacing(kRowSpacing);
    column->addWidget(m_openRows);
    m_otherRows = new QWidget(this);
    auto* otherLayout = new QVBoxLayout(m_otherRows);
    otherLayout->setContentsMargins(0, 0, 0, 0);
    otherLayout->setSpacing(kRowSpacing);
    column->addWidget(m_otherRows);

    // 4. Cancel and the toggle of the other profiles, of equal width.
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    m_cancel = new ReliefButton(ReliefButton::Layout::bar, PanelPainting::red(), this);
    m_cancel->setObjectName(QStringLiteral("annuler"));
    m_cancel->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_cancel->setLabelFont(PanelPainting::roundedFont(12.5, QFont::DemiBold));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_state.cancelURLPicker(); });
    m_others = new ReliefButton(ReliefButton::Layout::bar, PanelPainting::purple(), this);
    m_others->setObjectName(QStringLiteral("autresProfils"));
    m_others->setLabelFont(PanelPainting::roundedFont(12.5, QFont::DemiBold));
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

ReliefButton* LienChoixVue::ligne(const QString& name, const QString& icone, const QColor& teinte)
{
    auto* button = new ReliefButton(ReliefButton::Layout::row, teinte);
    button->setText(name);
    button->setAccessibleName(name);
    button->setSymbol(icone);
    button->setLabelFont(PanelPainting::roundedFont(14, QFont::DemiBold));
    button->setAvatar(ReliefButton::Avatar{m_state.photo(name), m_state.color(name)});
    connect(button, &QAbstractButton::clicked, this, [this, name] { m_state.chooseURLProfile(name); });
    return button;
}

void LienChoixVue::rebuildRows()
{
    // A choice closes the panel; its view goes with it and draws nothing more.
    if (m_state.urlPickerProfiles().isEmpty() && !m_openRows->layout()->isEmpty())
        return;
    clearLayout(m_openRows->layout());
    for (const QString& name : m_state.urlPickerProfiles()) {
        ReliefButton* row = ligne(name, QStringLiteral("arrow.right.circle.fill"), PanelPainting::blue());
        row->setObjectName(QStringLiteral("ligneOuverte"));
        m_openRows->layout()->addWidget(row);
    }
    const QStringList autres = autresProfils();
    clearLayout(m_otherRows->layout());
    if (m_montrerAutres) {
        for (const QString& name : autres) {
            ReliefButton* row = ligne(name, QStringLiteral("arrow.up.forward.app.fill"), PanelPainting::purple());
            row->setObjectName(QStringLiteral("ligneAutre"));
            m_otherRows->layout()->addWidget(row);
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
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 15), 1));
    painter.drawPath(shape);
}
