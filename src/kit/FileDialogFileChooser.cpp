#include "kit/FileDialogFileChooser.h"

#include <QFileDialog>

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

std::optional<QList<QUrl>> FileDialogFileChooser::chooseFiles(const FileChooserRequest &request)
{
    QFileDialog dialog(m_parentWindow);
    configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedUrls();
}
