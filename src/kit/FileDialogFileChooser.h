#pragma once

#include "platform/FileChooser.h"

#include <QPointer>

class QFileDialog;
class QWidget;

// Asks for files, or for one folder, with a modal file dialog over the given window.
class FileDialogFileChooser : public FileChooser
{
public:
    explicit FileDialogFileChooser(QWidget *parentWindow = nullptr);

    std::optional<QList<QUrl>> chooseFiles(const FileChooserRequest &request) override;

    // A dialog cannot offer files and folders at once: files win, a folder-only request picks
    // one folder.
    static void configure(QFileDialog &dialog, const FileChooserRequest &request);

private:
    // The folder the dialog opens in: the one the user last chose, else the request's.
    static QString startFolder(const QFileDialog &dialog, const FileChooserRequest &request);

    QPointer<QWidget> m_parentWindow;
};
