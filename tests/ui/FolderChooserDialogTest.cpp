/*
 * Runs the modal folder chooser through ProfilesAccess and answers it from a timer, because
 * demander() returns only after the dialog has closed. One request is accepted with a different
 * folder, and a second is cancelled. The first shows how the dialog is set up and what gets
 * stored, the second that nothing is.
 */
#include "model/ProfilesAccess.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"
#include "ui/FolderChooserDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the file dialog once it is up (the chooser is modal).
void whenDialogShows(std::function<void(QFileDialog*)> act)
{
    // Allocated on the heap because this function returns before the dialog exists. It must be
    // called ahead of the blocking request, or nothing would ever answer the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Stopped before acting so that a later tick cannot act twice, and deleted later
            // because the timer is still emitting its signal.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(20);
}

} // namespace

TEST(FolderChooserDialog, PicksOneFolderStartingInTheExpectedOne)
{
    Sandbox sandbox;
    const QString expected = sandbox.firefoxProfiles();
    QDir().mkpath(expected);
    const QString other = sandbox.root() + QStringLiteral("/Other");
    QDir().mkpath(other);
    installFolderChooserDialog();

    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool dirsOnly = false;
    bool readOnly = false;
    QString accept;
    QString shownFolder;
    QString title;
    QString message;
    // The dialog's properties are copied out here, while it is still open. Capturing locals by
    // reference works because demander() blocks within this scope.
    whenDialogShows([&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        readOnly = dialog->testOption(QFileDialog::ReadOnly);
        accept = dialog->labelText(QFileDialog::Accept);
        shownFolder = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("folderChooserMessage")))
            message = label->text();
        dialog->setDirectory(other); // the user went into the folder and confirmed
        // QFileDialog makes accept() protected, so it is called by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const bool granted = ProfilesAccess::demander(QStringLiteral("firefox"), expected, QStringLiteral("Allow"),
                                                  QStringLiteral("Choose this folder to let Corvelle read the profiles in it."));
    EXPECT_TRUE(granted);
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_TRUE(dirsOnly);
    EXPECT_TRUE(readOnly) << "no way to create folders";
    EXPECT_EQ(accept, QStringLiteral("Allow"));
    EXPECT_EQ(shownFolder, expected);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Choose this folder")));
    EXPECT_EQ(message, QStringLiteral("Choose this folder to let Corvelle read the profiles in it."));
    // The folder the user confirmed is stored, not the one suggested.
    EXPECT_EQ(ProfilesAccess::ouvrir(QStringLiteral("firefox")), other);
    ProfilesAccess::relacher(other);

    // A folder that does not exist yet: the dialog starts in its nearest parent.
    // Cancelling stores nothing.
    whenDialogShows([&](QFileDialog* dialog) {
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_FALSE(ProfilesAccess::demander(QStringLiteral("brave"), sandbox.root() + QStringLiteral("/Other/not/yet"),
                                          QStringLiteral("Allow"), QString()));
    EXPECT_EQ(shownFolder, other);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(QStringLiteral("accessBookmark/brave")));
    // Removes the chooser, which is installed globally and would outlive this test.
    platform::setFolderChooser({});
}
