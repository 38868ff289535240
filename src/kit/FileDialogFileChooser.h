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
    QPointer<QWidget> m_parentWindow;
};
