/*
 * Runs a folder-only QFileDialog through ApplicationQuit::execModal and returns the first selected
 * path, or nothing when the dialog is cancelled, refused during a quit or gives no path.
 */
#include "kit/FileDialogFolderChooser.h"

#include "kit/ApplicationQuit.h"

#include <QFileDialog>

FileDialogFolderChooser::FileDialogFolderChooser(QWidget *parentWindow)
    : m_parentWindow(parentWindow)
{}

std::optional<QString> FileDialogFolderChooser::chooseFolder(const FolderChooserRequest &request)
{
    QFileDialog dialog(m_parentWindow);
    configure(dialog, request);
    if (ApplicationQuit::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

void FileDialogFolderChooser::configure(QFileDialog &dialog, const FolderChooserRequest &request)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Not read-only, so the dialog lets the user create new folders.
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(request.message);
    dialog.setLabelText(QFileDialog::Accept, request.confirmText);
    // An empty start folder leaves the dialog at its own starting place.
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
}
