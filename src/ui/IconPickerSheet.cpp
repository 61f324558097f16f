/*
 * Lets the user pick an emoji, a drawn avatar or a photo from three tabs of a modal sheet, and
 * reports the choice by signal just before closing. setTab() is the way in to each page: it marks
 * the tab and asks page() for the content, which is built on first use and then kept. The cells
 * share one base class, which sets their size, shadow and hover, and cells() relies on it to find
 * them. Emojis leave through emojiPicked as text; avatars and photos both leave through
 * avatarPicked as an image.
 */
#include "ui/IconPickerSheet.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Buttons.h"
#include "style/Cards.h"
#include "style/CircleIconButton.h"
#include "style/Modifiers.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/AvatarFactory.h"
#include "ui/AvatarPhotoLibrary.h"
#include "ui/EmojiText.h"
#include "style/KeyboardFocus.h"
#include "ui/SheetIconTile.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Without a scroll bar, the 460 px sheet leaves 460 - 36 - 16 = 408 px for the grid; less five
// gaps of 12, that is 58 px a column, enough for the 46 and 48 px cells. Adding a column or
// widening the gaps eats into this.
constexpr int kColumns = 6;
constexpr int kSpacing = 12;

// One tab of the bar: symbol and title, white on purple when selected,
// secondary on white otherwise.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& symbol, QWidget* parent) : QAbstractButton(parent), m_symbol(symbol)
    {
        // A checkable button toggles itself on a click, even when it is the selected tab; setTab()
        // sets the state of the tabs again after each click.
        setCheckable(true);
        KeyboardFocus::track(this);
        setFont(Theme::font(13, QFont::DemiBold, true));
        Modifiers::pointingHandCursor(this);
        auto* effect = new SurfaceEffect(this);
        effect->setRoundedShape(11);
        effect->setShadow({Theme::black(0.12), 5, QPointF(0, 2)});
        setGraphicsEffect(effect);
    }
    QSize sizeHint() const override
    {
        // Left inset, symbol, gap, text and right inset, in the order paintEvent() uses them: a 50
        // px title gives 16 + 12 + 6 + 50 + 16 = 100. The numbers must stay equal in both places,
        // or the title gets cut.
        const int width = 16 + 12 + 6 + fontMetrics().horizontalAdvance(text()) + 16;
        return {width, std::max(fontMetrics().height(), 14) + 18};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const QPainterPath shape = Theme::continuousRoundedRect(box, 11);
        const QColor ink = isChecked() ? QColor(Qt::white) : Theme::secondaryLabel();
        if (isChecked())
            painter.fillPath(shape, Theme::tintGradient(Theme::purple(), box));
        else
            painter.fillPath(shape, Qt::white);
        // The symbol is placed by its centre, so half its 12 px is added to the inset: it spans 16
        // to 28, and the text starts 6 px later at 34.
        Symbols::paint(painter, m_symbol, QPointF(16 + 6, box.center().y()), 12, ink);
        painter.setPen(ink);
        painter.drawText(box.adjusted(16 + 12 + 6, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        // The ring lies 1 px inside the box, so its radius is 10 instead of 11 to stay parallel to
        // the edge.
        KeyboardFocus::paintRing(painter, *this, Theme::continuousRoundedRect(box.adjusted(1, 1, -1, -1), 10));
    }

private:
    QString m_symbol;
};

// The base of the grid cells: a fixed-size button that shows the pointing
// hand and grows under the pointer.
class Cell : public QAbstractButton {
public:
    // hoverRadius serves both the hover effect and the corners of the shadow shape; with `round`
    // set the shape is a circle and the radius goes to the hover alone. Round cells pass half
    // their side, 23 for 46 and 24 for 48.
    Cell(int side, qreal hoverRadius, const QColor& hoverTint, qreal hoverScale, const Shadow::Spec& shadow, bool round,
         QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(side, side);
        KeyboardFocus::track(this);
        auto* effect = new SurfaceEffect(this);
        if (round)
            effect->setCircleShape();
        else
            effect->setRoundedShape(hoverRadius);
        effect->setShadow(shadow);
        setGraphicsEffect(effect);
        Modifiers::premiumHover(this, hoverRadius, hoverTint, hoverScale);
        Modifiers::pointingHandCursor(this);
    }
};

// A white cell showing one emoji, tinted purple if it is the one in use. That state is fixed at
// construction, which is enough because a pick closes the sheet.
class EmojiCell : public Cell {
public:
    EmojiCell(const QString& emoji, bool current, QWidget* parent)
        : Cell(46, 12, Theme::purple(), 1.08, {Theme::black(0.08), 4, QPointF(0, 2)}, false, parent), m_current(current)
    {
        setText(emoji);
        setAccessibleName(emoji);
        // The class is local to this file, so the state is also set as a dynamic property that can
        // be read by name through a plain QObject pointer.
        setProperty("current", current);
    }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(Theme::continuousRoundedRect(box, 12),
                         m_current ? Theme::withAlpha(Theme::purple(), 0.18) : QColor(Qt::white));
        Cards::strokeInside(painter, box, 12, 1, m_current ? Theme::withAlpha(Theme::purple(), 0.5) : Theme::black(0.06));
        EmojiText::paint(painter, text(), box.center(), 26);
        KeyboardFocus::paintRing(painter, *this, Theme::continuousRoundedRect(box.adjusted(1, 1, -1, -1), 11));
    }

private:
    bool m_current;
};

// A white symbol on a disc of its own colour. The same colour also tints the shadow and the hover.
class AvatarCell : public Cell {
public:
    AvatarCell(const QString& symbol, const QColor& color, QWidget* parent)
        : Cell(46, 23, color, 1.1, {Theme::withAlpha(color, 0.4), 4, QPointF(0, 2)}, true, parent), m_symbol(symbol),
          m_color(color)
    {
        setAccessibleName(symbol);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(rect());
        // Runs corner to corner of the square around the disc, so the colour fades from top left
        // to bottom right.
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        gradient.setColorAt(0, Theme::withAlpha(m_color, 0.95));
        gradient.setColorAt(1, Theme::withAlpha(m_color, 0.6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(circle);
        Symbols::paint(painter, m_symbol, circle.center(), 20, Qt::white);
        QPainterPath ring;
        ring.addEllipse(circle.adjusted(1, 1, -1, -1));
        KeyboardFocus::paintRing(painter, *this, ring);
    }

private:
    QString m_symbol;
    QColor m_color;
};

class PhotoCell : public Cell {
public:
    // Scales the photo once here instead of at each repaint. 96 px is twice the cell's 48, which
    // keeps it sharp on a screen of scale 2. The shorter side becomes 96 and the longer one
    // overshoots: 300 x 200 turns into 144 x 96.
    PhotoCell(const QString& key, const QImage& image, QWidget* parent)
        : Cell(48, 24, Theme::purple(), 1.1, {Theme::black(0.22), 4, QPointF(0, 2)}, true, parent),
          m_image(image.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation))
    {
        setAccessibleName(key);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle(rect());
        QPainterPath disc;
        disc.addEllipse(circle);
        // The larger ratio makes the photo cover the disc with no empty edge. For 144 x 96 in a 48
        // px cell, it is max(0.33, 0.5) = 0.5: the photo is drawn 72 x 48 and centred, and the
        // clip takes off the 12 px that stick out on each side.
        const qreal scale = std::max(circle.width() / m_image.width(), circle.height() / m_image.height());
        const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
        painter.setClipPath(disc);
        painter.drawImage(QRectF(circle.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), m_image);
        // The clip must be off before the border is drawn, since it would otherwise trim the outer
        // edge of the stroke.
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::white(0.85), 2));
        // Inset by half the 2 px pen, so the stroke ends exactly at the edge of the widget.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        QPainterPath ring;
        ring.addEllipse(circle.adjusted(2, 2, -2, -2));
        KeyboardFocus::paintRing(painter, *this, ring);
    }

private:
    QImage m_image;
};

// Six equal flexible columns, items centred, rows 12 apart.
QGridLayout* grid(QWidget* owner)
{
    // Created without a parent: the page builders hand it to their column with addLayout(), which
    // takes ownership.
    auto* layout = new QGridLayout;
    layout->setHorizontalSpacing(kSpacing);
    layout->setVerticalSpacing(kSpacing);
    for (int c = 0; c < kColumns; ++c) {
        layout->setColumnStretch(c, 1);
        layout->setColumnMinimumWidth(c, 10);
    }
    Q_UNUSED(owner);
    return layout;
}

void place(QGridLayout* layout, QWidget* cell, int index)
{
    // Fills row by row: with six columns, index 8 lands in row 1, column 2.
    layout->addWidget(cell, index / kColumns, index % kColumns, Qt::AlignCenter);
}

} // namespace

const QStringList& IconPickerSheet::emojis()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // order here is the order of the cells.
    static const QStringList list = [] {
        // Some entries carry U+FE0F, which asks for the colour form of a character that also has a
        // plain text form. It is part of the string that is compared and emitted.
        static const char16_t* const table[] = {
            u"\U0001F600", u"\U0001F60E", u"\U0001F913", u"\U0001F973", u"\U0001F607", u"\U0001F920", u"\U0001F978",
            u"\U0001F63A", u"\U0001F436", u"\U0001F98A", u"\U0001F428", u"\U0001F43C", u"\U0001F42F", u"\U0001F981",
            u"\U0001F438", u"\U0001F435", u"\U0001F984", u"\U0001F419", u"\U0001F98B", u"\U0001F422", u"\U0001F338",
            u"\U0001F308", u"\U0001F525", u"\u26A1\uFE0F", u"\u2B50\uFE0F", u"\U0001F319", u"\u2600\uFE0F",
            u"\U0001F340", u"\U0001F34E", u"\U0001F355", u"\u26BD\uFE0F", u"\U0001F3AE", u"\U0001F3A7", u"\U0001F680",
            u"\U0001F48E", u"\U0001F451", u"\u2764\uFE0F", u"\U0001F49C", u"\U0001F499", u"\U0001F49A",
        };
        QStringList out;
        for (const char16_t* e : table)
            out << QString::fromUtf16(e);
        return out;
    }();
    return list;
}

const QList<std::pair<QString, QColor>>& IconPickerSheet::avatars()
{
    // The colour names are resolved once, on the first call, and the resulting colours are kept
    // for the life of the program.
    static const QList<std::pair<QString, QColor>> list = [] {
        static const char* const table[][2] = {
            {"person.fill", "blue"},       {"person.2.fill", "indigo"},      {"star.fill", "yellow"},
            {"heart.fill", "pink"},        {"bolt.fill", "yellow"},          {"flame.fill", "orange"},
            {"leaf.fill", "green"},        {"moon.fill", "indigo"},          {"sun.max.fill", "orange"},
            {"cloud.fill", "cyan"},        {"drop.fill", "blue"},            {"pawprint.fill", "brown"},
            {"tortoise.fill", "green"},    {"hare.fill", "gray"},            {"ant.fill", "red"},
            {"ladybug.fill", "red"},       {"camera.fill", "gray"},          {"gamecontroller.fill", "purple"},
            {"headphones", "indigo"},      {"music.note", "pink"},           {"paintbrush.fill", "purple"},
            {"airplane", "blue"},          {"car.fill", "red"},              {"bicycle", "teal"},
            {"gift.fill", "red"},          {"crown.fill", "orange"},         {"sparkles", "yellow"},
            {"globe", "blue"},             {"bell.fill", "orange"},          {"flag.fill", "green"},
        };
        QList<std::pair<QString, QColor>> out;
        for (const auto& [symbol, color] : table)
            out.append({QString::fromLatin1(symbol), Theme::named(QString::fromLatin1(color))});
        return out;
    }();
    return list;
}

IconPickerSheet::IconPickerSheet(LocaleStore& locale, const QString& currentEmoji, QWidget* parent)
    : QDialog(parent), m_locale(locale), m_currentEmoji(currentEmoji),
      m_title(new GradientTitle(Theme::font(18, QFont::Bold, true), Theme::label(), Theme::label(), this)),
      m_close(CircleIconButton::close(QStringLiteral("Fermer"), this)), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("iconPickerSheet"));
    setModal(true);
    setFixedSize(460, 480);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new SheetIconTile(QStringLiteral("face.smiling.inverse"), {Theme::orange(), Theme::pink()},
                                        {38, 12, 18, 0.4}, this));
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_close->setAccessibleName(m_close->toolTip());
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* tabBar = new QHBoxLayout;
    tabBar->setSpacing(8);
    tabBar->addStretch(1);
    // The position in this array is the tab's number, and it must match the titles in
    // retranslate() and the pages chosen in page().
    const char* const tabSymbols[] = {"face.smiling", "person.crop.circle.fill", "photo.fill"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new TabButton(QString::fromLatin1(tabSymbols[i]), this);
        connect(button, &QAbstractButton::clicked, this, [this, i] { setTab(i); });
        m_tabs.append(button);
        tabBar->addWidget(button);
    }
    tabBar->addStretch(1);
    column->addLayout(tabBar);

    column->addWidget(m_pages, 1);

    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(&m_locale, &LocaleStore::languageChanged, this, &IconPickerSheet::retranslate);
    // Runs while no page exists yet, so it sets the titles and skips the clear button. setTab()
    // then builds the emoji page, which reads its own text from the locale.
    retranslate();
    setTab(0);
}

void IconPickerSheet::setTab(int tab)
{
    m_tab = tab;
    // Values other than 0 and 1 lead to the images page, so the index handed to page() stays
    // within 0 to 2.
    const int index = tab == 0 ? 0 : tab == 1 ? 1 : 2;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChecked(i == index);
    // page() has put the widget into the stack by the time it returns, which setCurrentWidget()
    // requires.
    m_pages->setCurrentWidget(page(index));
}

QWidget* IconPickerSheet::page(int index)
{
    // Building on demand means that the photos are not requested from the library until the images
    // tab is first opened. Later visits get the same widget back, with its scroll position.
    if (!m_pageByIndex[index]) {
        // Each page scrolls on its own, so a short page shows no scroll bar.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The page inherits this transparent window colour, so the background painted by the sheet
        // shows between the cells.
        QPalette clear = scroll->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        scroll->setPalette(clear);
        scroll->viewport()->setAutoFillBackground(false);
        QWidget* made = index == 0 ? makeEmojiPage() : index == 1 ? makeAvatarPage() : makeImagePage();
        made->setAutoFillBackground(false);
        // The scroll area now owns the page, and the stack below takes over the scroll area, so
        // the sheet deletes them all.
        scroll->setWidget(made);
        m_pageByIndex[index] = scroll;
        m_pages->addWidget(scroll);
    }
    return m_pageByIndex[index];
}

// Lists the cells of the page on show only, in the order they were created. Pages not yet built or
// not selected contribute nothing.
QList<QAbstractButton*> IconPickerSheet::cells() const
{
    QList<QAbstractButton*> out;
    QWidget* current = m_pages->currentWidget();
    if (!current)
        return out;
    // The search goes through the whole page and also meets the button that clears the emoji; the
    // cast leaves it out. It is a dynamic_cast because Cell has no Q_OBJECT, which qobject_cast
    // needs.
    for (QAbstractButton* button : current->findChildren<QAbstractButton*>())
        if (dynamic_cast<Cell*>(button))
            out.append(button);
    return out;
}

// An index out of range gives a null pointer instead of an assertion.
QAbstractButton* IconPickerSheet::tabButton(int index) const { return m_tabs.value(index); }

QWidget* IconPickerSheet::makeEmojiPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2 + 6, 4 + 6, 2 + 6, 4 + 6);
    column->setSpacing(kSpacing);
    auto* cells = grid(page);
    int index = 0;
    for (const QString& emoji : emojis()) {
        // The match is exact, code unit by code unit: a heart stored without its U+FE0F would not
        // be marked as current.
        auto* cell = new EmojiCell(emoji, emoji == m_currentEmoji, page);
        // The signal goes out before accept(), so a directly connected listener has the choice by
        // the time the dialog reports that it is finished. The other two pages keep the same
        // order.
        connect(cell, &QAbstractButton::clicked, this, [this, emoji] {
            emit emojiPicked(emoji);
            accept();
        });
        place(cells, cell, index++);
    }
    column->addLayout(cells);
    // Takes the language in force when the page is built; from then on retranslate() keeps the
    // text up to date through this pointer.
    m_clearEmoji = new WhiteReliefButton(m_locale.t(Tr::clearEmoji), Theme::red(), page);
    m_clearEmoji->setSymbol(QStringLiteral("xmark.circle.fill"));
    Modifiers::pointingHandCursor(m_clearEmoji);
    // Clearing uses the same signal as a pick, with an empty string, so listeners of emojiPicked
    // have to expect that value.
    connect(m_clearEmoji, &QAbstractButton::clicked, this, [this] {
        emit emojiPicked(QString());
        accept();
    });
    column->addSpacing(4);
    column->addWidget(m_clearEmoji, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* IconPickerSheet::makeAvatarPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2 + 6, 4 + 6, 2 + 6, 4 + 6);
    auto* cells = grid(page);
    int index = 0;
    for (const auto& [symbol, color] : avatars()) {
        auto* cell = new AvatarCell(symbol, color, page);
        // The copies are named explicitly because structured bindings could not be captured
        // directly before C++20.
        connect(cell, &QAbstractButton::clicked, this, [this, symbol = symbol, color = color] {
            // The picture is made only on a click. If none comes back, the sheet still closes as
            // accepted but emits nothing, so acceptance alone does not tell a caller that an
            // avatar was picked.
            if (const std::optional<QImage> image = AvatarFactory::image(symbol, color))
                emit avatarPicked(*image);
            accept();
        });
        place(cells, cell, index++);
    }
    column->addLayout(cells);
    column->addStretch(1);
    return page;
}

QWidget* IconPickerSheet::makeImagePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2 + 6, 4 + 6, 2 + 6, 4 + 6);
    auto* cells = grid(page);
    int index = 0;
    // An empty library simply gives a page without cells.
    for (const auto& [key, image] : AvatarPhotoLibrary::decoded()) {
        auto* cell = new PhotoCell(key, image, page);
        // Captures the library's image, not the 96 px copy held by the cell, so the listener
        // receives it at full size.
        connect(cell, &QAbstractButton::clicked, this, [this, image = image] {
            emit avatarPicked(image);
            accept();
        });
        place(cells, cell, index++);
    }
    column->addLayout(cells);
    column->addStretch(1);
    return page;
}

// Called once by the constructor and again at each language change. Emojis, avatars and photos
// carry no translated text, so only the titles and the clear button are touched.
void IconPickerSheet::retranslate()
{
    const QString title = m_locale.t(Tr::chooseIcon);
    setWindowTitle(title);
    m_title->setText(title);
    const LString* titles[] = {&Tr::tabEmojis, &Tr::tabAvatars, &Tr::tabImages};
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setText(m_locale.t(*titles[i]));
        // The width of a tab follows its title, so the layout has to ask for the size again.
        m_tabs[i]->updateGeometry();
    }
    // Null until the emoji page has been built.
    if (m_clearEmoji) {
        m_clearEmoji->setText(m_locale.t(Tr::clearEmoji));
        m_clearEmoji->updateGeometry();
    }
}

void IconPickerSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Covers the whole sheet, since the pages above it are transparent.
    painter.fillRect(rect(), Theme::premiumBackground());
}
