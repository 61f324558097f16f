// Renders the profile cards, avatars and the two sheets to PNG files for
// looking at, when CORVELLE_GALLERY_DIR names a folder (skipped otherwise):
//   CORVELLE_GALLERY_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a \
//     dbus-run-session build/tests/test_ui --gtest_filter='WidgetGallery.*'
#include "i18n/LocaleStore.h"
#include "model/AppState.h"
#include "style/AuroraBackground.h"
#include "style/Theme.h"
#include "ui/IconPickerSheet.h"
#include "ui/NameEntrySheet.h"
#include "ui/ProfileAvatar.h"
#include "ui/ProfileCard.h"
#include "UiFixtures.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Empty when the variable is not set, which the test takes as the sign to skip.
QString galleryDir() { return qEnvironmentVariable("CORVELLE_GALLERY_DIR"); }

// The 300 ms leave time for layout and painting before the picture is taken. The ending .png also
// decides the format, and a folder that cannot be written to fails the check.
void shoot(QWidget* widget, const QString& name)
{
    widget->show();
    QTest::qWait(300);
    const QString path = galleryDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

QImage photo()
{
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(250, 200, 140));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 90, 50));
    painter.setPen(Qt::NoPen);
    // The centre lies 20 below the lower edge and the height radius is 60, so just the top of the
    // ellipse shows, as a hill from y = 110 down.
    painter.drawEllipse(QPointF(100, 170), 140, 60);
    return image;
}

} // namespace

// Writes six pictures per language, one of the cards, two of the name sheet and three of the icon
// picker, so 24 in all. The checks cover the saving; how the widgets look is left to the person
// viewing them.
TEST(WidgetGallery, CardsAvatarsAndSheetsInEachLanguage)
{
    // Comes before the world is built, so a skipped run starts no model and no process.
    if (galleryDir().isEmpty())
        GTEST_SKIP() << "set CORVELLE_GALLERY_DIR to render the gallery";
    QDir().mkpath(galleryDir());
    // Four different cards: one left plain, one with nickname, emoji and colour, one with photo
    // and colour, and one whose name is too long for its width.
    UiWorld world({QStringLiteral("default"), QStringLiteral("Work"), QStringLiteral("Banque"),
                   QStringLiteral("A profile with a very long name that cannot fit")});
    AppState& state = *world.state;
    state.setPseudo(QStringLiteral("Boulot"), QStringLiteral("Work"));
    state.setEmoji(QStringLiteral("🦊"), QStringLiteral("Work"));
    state.setColor(QColor(255, 120, 40), QStringLiteral("Work"));
    state.setColor(QColor(40, 160, 90), QStringLiteral("Banque"));
    state.setPhoto(photo(), QStringLiteral("Banque"));
    // Started before the loop so that the Work card has its running line in each language.
    ASSERT_TRUE(world.runProfileApp(QStringLiteral("Work")));

    const struct {
        Language language;
        const char* code;
    } languages[] = {{Language::en, "en"}, {Language::fr, "fr"}, {Language::es, "es"}, {Language::de, "de"}};
    for (const auto& [language, code] : languages) {
        world.locale.setLanguage(language);
        // Keeps the languages apart in one folder: French cards go to cards-fr.png.
        const QString suffix = QLatin1Char('-') + QLatin1String(code);

        // Lives for one pass of the loop and takes the cards and avatars created below with it, as
        // it is their parent.
        AuroraBackground list;
        list.resize(360, 420);
        auto* column = new QVBoxLayout(&list);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        for (const QString& profile : state.profiles())
            column->addWidget(new ProfileCard(state, world.locale, profile, profile == QStringLiteral("Work"), &list));
        auto* avatars = new QHBoxLayout;
        avatars->setSpacing(24);
        // One avatar for each kind of content, initial, emoji and photo, at growing sizes.
        avatars->addWidget(new ProfileAvatar(std::nullopt, QString(), std::nullopt, QStringLiteral("zed"), 40, &list));
        avatars->addWidget(new ProfileAvatar(std::nullopt, QStringLiteral("🐼"), QColor(120, 80, 220), QStringLiteral("p"), 96, &list));
        avatars->addWidget(new ProfileAvatar(photo(), QString(), QColor(40, 160, 90), QStringLiteral("q"), 120, &list));
        column->addLayout(avatars);
        column->addStretch(1);
        shoot(&list, QStringLiteral("cards") + suffix);

        // The factory's sheet has no other owner here, so the pointer frees it at the end of the
        // pass.
        std::unique_ptr<NameEntrySheet> create(NameEntrySheet::newProfile(world.locale));
        shoot(create.get(), QStringLiteral("name-new") + suffix);
        std::unique_ptr<NameEntrySheet> rename(NameEntrySheet::rename(world.locale, QStringLiteral("Work")));
        shoot(rename.get(), QStringLiteral("name-rename") + suffix);

        for (int tab = 0; tab < 3; ++tab) {
            // A new picker for each tab, so nothing carries over from the tab before. The first
            // English one is saved as picker-0-en.png.
            IconPickerSheet picker(world.locale, QStringLiteral("🐼"));
            picker.setTab(tab);
            shoot(&picker, QStringLiteral("picker-%1").arg(tab) + suffix);
        }
    }
}
