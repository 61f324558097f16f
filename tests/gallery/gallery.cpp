// corvelle_gallery OUTDIR — writes components.png, symbols.png, icons.png and
// menu.png into OUTDIR. The menu shows a made-up world of two families.
#include "i18n/LocaleStore.h"
#include "menubar/MenuBarController.h"
#include "model/AppFamily.h"
#include "model/AppState.h"
#include "style/AuroraBackground.h"
#include "style/Buttons.h"
#include "style/Cards.h"
#include "style/CircleIconButton.h"
#include "style/CorvelleIcon.h"
#include "style/HoverState.h"
#include "style/Modifiers.h"
#include "style/PremiumFieldBox.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Pins a hover state for a still picture. Animation is switched off before the two flags are set,
// so that setting them does not start a transition that the shot would catch halfway. A call that
// names only hovered leaves pressed false.
void freeze(HoverState* state, bool hovered, bool pressed = false)
{
    state->setAnimated(false);
    state->setHovered(hovered);
    state->setPressed(pressed);
}

// The label belongs to the given parent, so callers only have to place it. The palette is copied,
// changed and set back because palette() gives a read-only reference.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(11, QFont::DemiBold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    label->setPalette(palette);
    return label;
}

// A card with a line of text in it.
template <typename Card, typename... Args>
Card* card(const QString& text, Args... args)
{
    // The card is made without a parent. It joins the window when the line helper in components()
    // adds it to the grid, since a layout reparents the widgets it receives.
    auto* made = new Card(args...);
    // The fixed 190 by 70 size less the margins below leaves 158 by 46 for the label, so longer
    // sample texts need a larger card.
    made->setFixedSize(190, 70);
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* label = new QLabel(text, made);
    label->setFont(Theme::font(13, QFont::DemiBold, true));
    layout->addWidget(label);
    return made;
}

// Takes the picture from the screen, so the window must be shown before the call. The result has
// the screen's pixels, not the widget's logical size.
QImage grabWindow(QWidget* window)
{
    // qWait keeps the event loop running, which lets the window be mapped and painted; a plain
    // sleep would block both.
    QTest::qWait(400);
    QScreen* screen = window->screen();
    const QPixmap shot = screen->grabWindow(window->winId());
    // Where the platform refuses screen capture the pixmap is null, and the widget is rendered off
    // screen instead.
    return shot.isNull() ? window->grab().toImage() : shot.toImage();
}

// Reports to stderr in both cases and hands the result back, so main can turn a failed write into
// its exit code. The size printed is in real pixels, so a 1250-wide page drawn at ratio 2 shows as
// 2500.
bool save(const QImage& image, const QString& path)
{
    const bool ok = image.save(path);
    std::fprintf(stderr, "%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), image.width(), image.height());
    return ok;
}

// Lays out a three-column sheet of name, resting state and other state, then shows it and captures
// it. The returned value is that of the file write alone.
bool components(const QString& path)
{
    // The window lives on the stack and becomes the parent of the widgets placed in its grid, so
    // they are deleted with it when the function ends.
    AuroraBackground window;
    window.resize(1000, 1000);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(36, 30, 36, 30);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(22);
    grid->addWidget(caption(QStringLiteral("component"), &window), 0, 0);
    grid->addWidget(caption(QStringLiteral("at rest"), &window), 0, 1);
    grid->addWidget(caption(QStringLiteral("hovered / selected / pressed"), &window), 0, 2);
    // Row 0 holds the column titles, so samples start at row 1.
    int row = 1;
    // Adds one sample row and moves on. row is captured by reference, so the order of calls is the
    // order on the page, and the value left at the end is one past the last row used. A null other
    // leaves the third column empty.
    const auto line = [&](const QString& name, QWidget* rest, QWidget* other) {
        grid->addWidget(caption(name, &window), row, 0);
        grid->addWidget(rest, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        if (other)
            grid->addWidget(other, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };

    line(QStringLiteral("premiumCard"), card<PremiumCard>(QStringLiteral("Premium card"), 16.0), nullptr);
    line(QStringLiteral("glassCard"), card<GlassCard>(QStringLiteral("Glass card"), 18.0, false, Theme::purple()),
         card<GlassCard>(QStringLiteral("Glass card, selected"), 18.0, true, Theme::purple()));
    line(QStringLiteral("glossyCard"), card<GlossyCard>(QStringLiteral("Glossy card"), 22.0), nullptr);
    line(QStringLiteral("whiteReliefBox"), card<WhiteReliefBox>(QStringLiteral("White relief box"), 12.0, Theme::blue(), false),
         card<WhiteReliefBox>(QStringLiteral("White relief box, hovering"), 12.0, Theme::blue(), true));

    auto* tileRest = card<PremiumCard>(QStringLiteral("premiumHover tile"), 16.0);
    auto* tileHover = card<PremiumCard>(QStringLiteral("premiumHover tile"), 16.0);
    // The resting tile gets the same modifier but its returned state is left alone, so the two
    // tiles differ only in what freeze sets on the second.
    Modifiers::premiumHover(tileRest, 16, Theme::pink());
    freeze(Modifiers::premiumHover(tileHover, 16, Theme::pink()), true);
    line(QStringLiteral("premiumHover"), tileRest, tileHover);

    // Makes three separate buttons from one factory, because a widget can show only one state at a
    // time. It works for any button type whose hoverState() can be given to freeze.
    const auto buttons = [&](const QString& name, auto make) {
        auto* rest = make();
        auto* hover = make();
        auto* pressed = make();
        freeze(hover->hoverState(), true);
        // A button being pressed also has the pointer over it, so both flags are set.
        freeze(pressed->hoverState(), true, true);
        // Shadows spill into the parent only: leave them room.
        auto* pair = new QWidget(&window);
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(22);
        h->addWidget(hover);
        h->addWidget(pressed);
        line(name, rest, pair);
    };
    buttons(QStringLiteral("PremiumPrimaryButtonStyle"), [] {
        auto* b = new PremiumPrimaryButton(QStringLiteral("Launch app profile"), Theme::green());
        b->setSymbol(QStringLiteral("play.fill"));
        return b;
    });
    {
        // The disabled button goes through line directly, as it has no hovered or pressed variant
        // to show.
        auto* disabled = new PremiumPrimaryButton(QStringLiteral("Preparing…"), Theme::green());
        disabled->setSymbol(QStringLiteral("play.fill"));
        disabled->setEnabled(false);
        line(QStringLiteral("primary, disabled"), disabled, nullptr);
    }
    buttons(QStringLiteral("PremiumSecondaryButtonStyle"), [] {
        auto* b = new PremiumSecondaryButton(QStringLiteral("Profile Manager"), Theme::indigo());
        b->setSymbol(QStringLiteral("person.2.fill"));
        return b;
    });
    buttons(QStringLiteral("WhiteReliefButtonStyle"), [] {
        auto* b = new WhiteReliefButton(QStringLiteral("Cancel"), Theme::red());
        b->setSymbol(QStringLiteral("xmark.circle.fill"));
        return b;
    });

    // One flag picks both looks: false gives an empty field, where Qt shows the placeholder, with
    // no tint; true gives a filled field with a purple tint.
    const auto field = [&](bool withTint) {
        auto* edit = new QLineEdit;
        // The line edit's own frame is removed here and its background below, so that it does not
        // draw over the box around it.
        edit->setFrame(false);
        edit->setPlaceholderText(QStringLiteral("Profile name"));
        edit->setText(withTint ? QStringLiteral("Travail") : QString());
        edit->setStyleSheet(QStringLiteral("background: transparent"));
        auto* box = new PremiumFieldBox(QStringLiteral("Name"), QStringLiteral("textformat"),
                                        withTint ? std::optional<QColor>(Theme::purple()) : std::nullopt, edit);
        box->setFixedWidth(260);
        return box;
    };
    line(QStringLiteral("PremiumFieldBox"), field(false), field(true));

    const auto circles = [&](bool hovered) {
        auto* strip = new QWidget(&window);
        auto* h = new QHBoxLayout(strip);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(18);
        // The order matters: index 3, the minus button, is the one disabled below, and the row's
        // caption calls it the last.
        CircleIconButton* list[] = {new CircleIconButton(QStringLiteral("plus"), Theme::blue()),
                                    new CircleIconButton(QStringLiteral("pencil"), QColor::fromRgbF(0.35f, 0.6f, 1.0f), 26),
                                    CircleIconButton::close(),
                                    new CircleIconButton(QStringLiteral("minus"), Theme::red())};
        list[3]->setEnabled(false);
        for (CircleIconButton* b : list) {
            // The disabled button is frozen with the others, so the hovered strip also shows how
            // it looks with the hover flag set.
            freeze(b->hoverState(), hovered);
            h->addWidget(b);
        }
        return strip;
    };
    line(QStringLiteral("CircleIconButton (last disabled)"), circles(false), circles(true));

    auto* icons = new QWidget(&window);
    auto* h = new QHBoxLayout(icons);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(26);
    h->addWidget(new CorvelleIcon(46, false));
    auto* breathing = new CorvelleIcon(46, true);
    breathing->setPhase(-0.05, 1.0);
    h->addWidget(breathing);
    line(QStringLiteral("CorvelleIcon (still / animated)"), icons, nullptr);

    auto* swatch = new QLabel(QStringLiteral("premiumBackground"), &window);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setFixedSize(190, 40);
    // A child widget does not fill its background by default, so without this the palette colour
    // set below would not appear.
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, Theme::premiumBackground());
    swatch->setPalette(palette);
    line(QStringLiteral("premiumBackground"), swatch, nullptr);
    // After the thirteen sample rows row is 14. That empty row takes all the spare height, which
    // keeps the samples together at the top.
    grid->setRowStretch(row, 1);

    window.show();
    return save(grabWindow(&window), path);
}

// Paints directly into an image, with no window, so nothing has to be shown or waited for. New
// entries in the symbol table appear without a change here.
bool symbols(const QString& path)
{
    QStringList names = Symbols::table().keys();
    // Sorting makes the sheet's order independent of the order in which the table returns its
    // keys.
    names.sort();
    const int columns = 5;
    const int cellW = 250;
    const int cellH = 34;
    // Rounds up so that a partly filled last row still gets space: 11 names give (11 + 4) / 5 = 3
    // rows, while 10 give 14 / 5 = 2.
    const int rows = int((names.size() + columns - 1) / columns);
    QImage image(columns * cellW * 2, rows * cellH * 2, QImage::Format_ARGB32_Premultiplied);
    // The image is allocated at twice the logical size. Setting the ratio before the painter is
    // opened lets the drawing code below use logical units, with a page 1250 wide.
    image.setDevicePixelRatio(2);
    image.fill(Theme::premiumBackground());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(Theme::font(11));
    for (int i = 0; i < names.size(); ++i) {
        // Fills the sheet row by row. Index 7 falls in column 7 % 5 = 2 and row 7 / 5 = 1, so its
        // cell starts at (500, 34).
        const QPointF origin((i % columns) * cellW, (i / columns) * cellH);
        Symbols::paint(p, names[i], origin + QPointF(20, cellH / 2.0), 20, Theme::indigo());
        // Set again for each name, so that the text colour does not depend on the pen left by the
        // symbol's painting.
        p.setPen(Theme::label());
        // The text starts 40 into the cell and is 206 wide, which leaves 4 free before the next
        // cell.
        p.drawText(QRectF(origin + QPointF(40, 0), QSizeF(cellW - 44, cellH)), Qt::AlignVCenter, names[i]);
    }
    // Painting is closed before the image is read for saving.
    p.end();
    return save(image, path);
}

// Shows the icon at three sizes and then at five band values on one white strip.
bool icons(const QString& path)
{
    QImage image(760 * 2, 150 * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    qreal x = 20;
    // x runs 20, 62, 132 and ends at 260, where the second series begins. The tallest icon reaches
    // 20 + 104 = 124 of the 150 available.
    for (qreal size : {18.0, 46.0, 104.0}) {
        CorvelleIcon::paint(p, QRectF(x, 20, size, size));
        x += size + 24;
    }
    // The five icons start at 260, 350, 440, 530 and 620; the last ends at 698, inside the width
    // of 760. Another size or band value needs this sum done again.
    for (qreal band : {-0.6, -0.3, 0.0, 0.3, 0.6}) {
        CorvelleIcon::paint(p, QRectF(x, 40, 78, 78), band);
        x += 90;
    }
    p.end();
    return save(image, path);
}

// Draws a small landscape to stand in for a user's photo, so no image file is needed. Positions
// are fractions of the size, so wide and tall pictures both work.
QImage photo(const QColor& sky, const QColor& land, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky.lighter(130));
    gradient.setColorAt(1, sky);
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 120));
    // The radius follows the height on both axes, which keeps the disc round in any format. At 300
    // by 200 its centre is (186, 70) and its radius 28.
    p.drawEllipse(QPointF(size.width() * 0.62, size.height() * 0.35), size.height() * 0.14, size.height() * 0.14);
    p.setBrush(land);
    // The ellipse is wider than the picture and runs past its bottom, so only its curved top
    // shows, as a hill. At 300 by 200 it starts at (-60, 110) and measures 420 by 200.
    p.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.55, size.width() * 1.4, size.height()));
    return image;
}

// Fills the tray menu with made-up sections, opens it, highlights a row and captures it. It
// changes environment variables for the whole process, and main runs it after the other pages.
bool menu(const QString& path)
{
    // A throwaway home so that the model and the language are ours alone.
    QTemporaryDir home;
    // Both variables must be set before the state and the locale are created below. The directory
    // is declared first, so it is removed only after they are destroyed.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("CORVELLE_APPLICATIONS_DIR", (home.path() + QStringLiteral("/Applications")).toLocal8Bit());
    AppState state;
    LocaleStore locale;
    locale.setLanguage(Language::en);
    MenuBarController controller(state, locale);

    // Both ids must be known to AppFamilies, since the results are dereferenced directly.
    const AppFamily firefox = *AppFamilies::byId(QStringLiteral("firefox"));
    const AppFamily brave = *AppFamilies::byId(QStringLiteral("brave"));
    // The texts are read as UTF-8 because some hold emoji or accents. The image is moved into the
    // result, so the picture made for the call is not copied again.
    const auto profil = [](const AppFamily& f, const char* nom, std::optional<int> pid, const char* pseudo, const char* emoji,
                           std::optional<QImage> image, std::optional<QColor> couleur) {
        return AppState::ProfilDeMenu{f, QString::fromUtf8(nom), pid, QString::fromUtf8(pseudo), QString::fromUtf8(emoji),
                                      std::move(image), couleur};
    };
    // The rows mix the optional parts: with and without a pid, second name, emoji, photo or
    // colour, plus one overlong name and one profile that has only its name. The photos are one
    // wide and one tall, to show how each is fitted.
    const QList<AppState::FamilleDeMenu> sections = {
        {firefox,
         {profil(firefox, "Perso", 4242, "", "", photo(QColor(70, 140, 230), QColor(60, 160, 90), {300, 200}), std::nullopt),
          profil(firefox, "Travail", std::nullopt, "perso", "💼", std::nullopt, QColor(255, 149, 0)),
          profil(firefox, "Jeux", 4243, "Jeu", "🦊", std::nullopt, QColor(175, 82, 222)),
          profil(firefox, "Un profil au nom vraiment beaucoup trop long", 4244, "", "", std::nullopt, QColor(52, 199, 89)),
          profil(firefox, "default-release", std::nullopt, "", "", std::nullopt, std::nullopt)}},
        {brave,
         {profil(brave, "Banque", std::nullopt, "", "🏦", photo(QColor(230, 120, 80), QColor(90, 70, 60), {200, 300}), std::nullopt),
          profil(brave, "Shopping", 5151, "", "", std::nullopt, QColor(255, 45, 85))}},
    };
    // Set before the menu opens. The lambda refers to the local list and returns a copy of it at
    // each call, so it must not be called once this function has returned.
    controller.setSourceDesSections([&] { return sections; });

    QMenu* m = controller.menu();
    // popup returns at once, whereas exec would block here until the menu closed. The wait after
    // it lets the menu be drawn.
    m->popup(QPoint(40, 40));
    QTest::qWait(300);
    // Highlight the third row as the pointer would.
    int seen = 0;
    // The counter comes last in the condition, so separators and section headers stop the test
    // before they are counted. Moving it forward would highlight a different row.
    for (QAction* action : m->actions())
        if (!action->isSeparator() && !action->property("corvelleSectionHeader").toBool() && ++seen == 3)
            controller.menuWillHighlight(action);
    QTest::qWait(200);
    // Window id 0 means the whole screen, from which the menu's own rectangle is cut.
    const QImage shot = m->screen()->grabWindow(0, m->x(), m->y(), m->width(), m->height()).toImage();
    const bool ok = save(shot.isNull() ? m->grab().toImage() : shot, path);
    m->close();
    return ok;
}

} // namespace

// Writes the pages one after another into the given directory, or the current one without an
// argument. The exit code is 1 if any file could not be written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelle"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    bool ok = components(out + QStringLiteral("/components.png"));
    // The call stands to the left of && so that it runs even when an earlier page failed. With the
    // operands swapped, the first failure would skip the remaining pages.
    ok = symbols(out + QStringLiteral("/symbols.png")) && ok;
    ok = icons(out + QStringLiteral("/icons.png")) && ok;
    ok = menu(out + QStringLiteral("/menu.png")) && ok;
    return ok ? 0 : 1;
}
