#pragma once

#include <QString>

#include <optional>

// What the user is asked when a folder must be chosen.
struct FolderChooserRequest
{
    QString startFolder;
    QString message;
    QString confirmText;
};

// Asks the user for one folder (new folders may be created). The application installs a dialog;
// tests install their own answers.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // The chosen folder's path; nothing when the user declines.
    virtual std::optional<QString> chooseFolder(const FolderChooserRequest &request) = 0;
};
