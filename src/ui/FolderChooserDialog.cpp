#include "ui/FolderChooserDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

// The expected folder may not exist yet: start in its nearest existing parent.
QString existingFolder(const QString& path)
{
    QString folder = path.isEmpty() ? QDir::homePath() : QDir::cleanPath(path);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return QDir::homePath();
        folder = parent;
    }
    return folder;
}

} // namespace

std::optional<QString> chooseFolderWithDialog(const platform::FolderChooserRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("folderChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Read-only: no button to create (or rename, or delete) folders.
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(request.message);
    // The message is the reason for asking: show it in full inside the dialog
    // too, since window titles get cut.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && !request.message.isEmpty()) {
        auto* message = new QLabel(request.message, &dialog);
        message->setObjectName(QStringLiteral("folderChooserMessage"));
        message->setWordWrap(true);
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (!request.confirmTitle.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.confirmTitle);
    dialog.setDirectory(existingFolder(request.startFolder));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

void installFolderChooserDialog()
{
    platform::setFolderChooser(&chooseFolderWithDialog);
}
