#include "kit/FileDialogFileChooser.h"

#include "kit/ApplicationQuit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

FileDialogFileChooser::FileDialogFileChooser(QWidget *parentWindow)
    : m_parentWindow(parentWindow)
{}

void FileDialogFileChooser::configure(QFileDialog &dialog, const FileChooserRequest &request)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.canChooseFiles && request.canChooseDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return;
    }
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    if (!request.allowedExtensions.isEmpty()) {
        QStringList patterns;
        for (const QString &extension : request.allowedExtensions)
            patterns << QStringLiteral("*.") + extension;
        // The name filter matches case-insensitively on Linux only when both cases are listed.
        QStringList upper;
        for (const QString &pattern : patterns)
            upper << pattern.toUpper();
        dialog.setNameFilters(
                {patterns.join(QLatin1Char(' ')) + QLatin1Char(' ') + upper.join(QLatin1Char(' ')),
                 QStringLiteral("*")});
    }
}

namespace {

// The folder last chosen in any dialog of this run: the user's, on every page.
QString &chosenFolder()
{
    static QString folder;
    return folder;
}

// A folder the toolkit remembers from an earlier run is the user's; its fallback, the process's
// working folder, is not. Read from the first dialog, before this run moved it anywhere.
const QString &rememberedFolder(const QFileDialog &dialog)
{
    static const QString folder = QDir(dialog.directory()) != QDir(QDir::currentPath())
                                          ? dialog.directory().absolutePath()
                                          : QString();
    return folder;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString FileDialogFileChooser::startFolder(const QFileDialog &dialog,
                                           const FileChooserRequest &request)
{
    const QString &remembered = rememberedFolder(dialog);
    if (isFolder(chosenFolder()))
        return chosenFolder();
    if (isFolder(remembered))
        return remembered;
    if (isFolder(request.startFolder))
        return request.startFolder;
    return QDir::homePath();
}

std::optional<QList<QUrl>> FileDialogFileChooser::chooseFiles(const FileChooserRequest &request)
{
    QFileDialog dialog(m_parentWindow);
    configure(dialog, request);
    dialog.setDirectory(startFolder(dialog, request));
    if (ApplicationQuit::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    chosenFolder() = dialog.directory().absolutePath();
    return dialog.selectedUrls();
}
