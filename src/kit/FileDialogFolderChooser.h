#pragma once

#include "platform/FolderChooser.h"

#include <QPointer>

class QFileDialog;
class QWidget;

// Asks for a folder with a modal file dialog over the given window.
class FileDialogFolderChooser : public FolderChooser
{
public:
    explicit FileDialogFolderChooser(QWidget *parentWindow = nullptr);

    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override;
    // One folder only, folders only, new folders allowed, opened in the start folder.
    static void configure(QFileDialog &dialog, const FolderChooserRequest &request);

private:
    QPointer<QWidget> m_parentWindow;
};
