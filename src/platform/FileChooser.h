#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the user is asked when files (or folders) are to be added.
struct FileChooserRequest
{
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = true;
    // Lower-case extensions without the dot that the dialog offers; empty offers every file.
    QStringList allowedExtensions;
    QString title;
    // Where the dialog opens while the user has not yet chosen a folder in it; the home folder
    // when empty or missing.
    QString startFolder;
};

// Asks the user for files or folders. The application installs a dialog; tests install their own
// answers.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen items; nothing when the user cancels.
    virtual std::optional<QList<QUrl>> chooseFiles(const FileChooserRequest &request) = 0;
};
