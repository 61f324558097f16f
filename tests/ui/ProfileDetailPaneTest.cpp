/*
 * Exercises the detail pane of a whole window with the profile Perso selected. The tests act on
 * the pane by drops, clicks and typing and read the model, or change the model and read the pane,
 * so both directions are covered. PaneWorld prepares the sandbox, starts the window and hands out
 * the pane; its flag chooses between a web browser and a mail program, which decides whether the
 * default-link row is offered.
 */
#include "WindowWorld.h"

#include "i18n/Tr.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "ui/DetailLinkRow.h"
#include "ui/ProfileCard.h"
#include "ui/ProfileDetailPane.h"
#include "ui/ProfileList.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Saves as PNG whatever the file is called and gives the path back.
QString writePicture(const QString& path, QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

// The apps and profiles must be on disk before start(). The pane is fetched once the selection has
// been processed; it comes from the view and is not owned here.
struct PaneWorld : WindowWorld {
    ProfileDetailPane* pane = nullptr;
    explicit PaneWorld(bool browser = true)
    {
        if (browser) {
            firefox({"Perso", "Travail"});
        } else {
            sandbox.addBundle(QStringLiteral("Thunderbird"));
            Sandbox::writeProfilesIni(family("thunderbird").profilesIniPath(), {"Perso", "Travail"});
        }
        start();
        state->setSelectedProfile(QStringLiteral("Perso"));
        QCoreApplication::processEvents();
        pane = view->detailPane();
    }
};

} // namespace

TEST(ProfileDetailPane, DropTakesTheFirstPictureFileOrImageDataAndSaysWhenAFileIsNoPicture)
{
    PaneWorld world;
    const QString red = writePicture(world.sandbox.root() + QStringLiteral("/red.png"), Qt::red);
    const QString blue = writePicture(world.sandbox.root() + QStringLiteral("/blue.png"), Qt::blue);
    // Named like a picture but holding text, so the file name alone cannot decide.
    const QString text = world.sandbox.root() + QStringLiteral("/notes.png");
    Sandbox::writeFile(text, "not a picture at all");
    // The test pictures have one flat colour, so a single pixel tells which one is stored. Without
    // a photo the result is an invalid colour, which equals none of those expected.
    auto photoColor = [&] {
        const auto photo = world.state->photo(QStringLiteral("Perso"));
        return photo ? photo->pixelColor(0, 0) : QColor();
    };

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(red), QUrl::fromLocalFile(blue)});
    EXPECT_TRUE(world.pane->handleDrop(&files));
    EXPECT_EQ(photoColor(), QColor(Qt::red)) << "only the first item counts";

    QMimeData data;
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    data.setImageData(green);
    EXPECT_TRUE(world.pane->handleDrop(&data));
    EXPECT_EQ(photoColor(), QColor(Qt::green));

    QMimeData notPicture;
    // The photo is still the green one from the step before, which shows that a failed drop leaves
    // it alone.
    notPicture.setUrls({QUrl::fromLocalFile(text)});
    world.pane->handleDrop(&notPicture);
    EXPECT_EQ(photoColor(), QColor(Qt::green)) << "a file that is no picture changes nothing";
    EXPECT_TRUE(world.state->errorMessage()) << "and says so";

    QMimeData nothing;
    // Data with neither files nor an image is refused.
    EXPECT_FALSE(world.pane->handleDrop(&nothing));
}

TEST(ProfileDetailPane, ColourHintPhotoButtonAndNicknameFollowTheStore)
{
    PaneWorld world;
    ProfileDetailPane* pane = world.pane;
    // isVisibleTo asks whether the button would show if the pane did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(pane->removeColorButton()->isVisibleTo(pane));
    EXPECT_TRUE(pane->noColorHint()->isVisibleTo(pane));
    world.state->setColor(QColor(Qt::red), QStringLiteral("Perso"));
    EXPECT_TRUE(pane->removeColorButton()->isVisibleTo(pane));
    EXPECT_FALSE(pane->noColorHint()->isVisibleTo(pane));
    // The click clears the colour in the model, not just in the pane.
    pane->removeColorButton()->click();
    EXPECT_FALSE(world.state->color(QStringLiteral("Perso")));

    EXPECT_FALSE(pane->removePhotoButton()->isVisibleTo(pane));
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    world.state->setPhoto(photo, QStringLiteral("Perso"));
    ASSERT_TRUE(pane->removePhotoButton()->isVisibleTo(pane));
    pane->removePhotoButton()->click();
    EXPECT_FALSE(world.state->photo(QStringLiteral("Perso")));
    EXPECT_FALSE(pane->removePhotoButton()->isVisibleTo(pane));

    // Stored at each keystroke; the card's title follows at once.
    pane->nicknameField()->setFocus();
    QTest::keyClicks(pane->nicknameField(), QStringLiteral("Ma"));
    EXPECT_EQ(world.state->pseudo(QStringLiteral("Perso")), QStringLiteral("Ma"));
    // Typed in two parts to show that storing the first leaves the text and the caret in place:
    // "Ma" and "ison" give "Maison".
    QTest::keyClicks(pane->nicknameField(), QStringLiteral("ison"));
    EXPECT_EQ(world.view->profileList()->card(QStringLiteral("Perso"))->title(), QStringLiteral("Perso (Maison)"));
}

TEST(ProfileDetailPane, DefaultLinkRowTogglesForWebBrowsersOnly)
{
    {
        // The inner block ends this world before the mail one is built, so the two sandboxes do
        // not exist together.
        PaneWorld world;
        DetailLinkRow* row = world.pane->defaultLinkRow();
        ASSERT_TRUE(row->isVisibleTo(world.pane));
        row->click();
        EXPECT_TRUE(world.state->isDefaultLinkProfile(QStringLiteral("Perso")));
        EXPECT_EQ(row->look().symbol, QStringLiteral("star.fill"));
        row->click();
        // Asks for the default of any profile, so the click must clear it and not hand it to
        // another one.
        EXPECT_FALSE(world.state->defaultLinkProfile()) << "a click on the current default clears it";
        EXPECT_EQ(row->look().symbol, QStringLiteral("star"));
        EXPECT_TRUE(world.pane->folderRow()->isVisibleTo(world.pane));
        EXPECT_TRUE(world.pane->folderRow()->toolTip().endsWith(QStringLiteral(".Perso")));
    }
    PaneWorld mail(false);
    ASSERT_TRUE(mail.pane);
    EXPECT_FALSE(mail.pane->defaultLinkRow()->isVisibleTo(mail.pane));
}
