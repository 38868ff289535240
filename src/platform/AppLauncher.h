#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Other applications, known by their desktop-entry ids, and web pages.
class AppLauncher
{
public:
    virtual ~AppLauncher() = default;

    // The installed desktop entry of an application id, or nothing.
    virtual std::optional<QString> desktopEntryPath(const QString &desktopEntryId) const;
    // Starts the application of a desktop entry with local files, each handed over as one
    // argument whatever characters it holds. False when the launcher could not be started.
    virtual bool launch(const QString &desktopEntryPath, const QStringList &localFiles = {});
    virtual bool openUrl(const QUrl &url);
    // Shows the file selected in the desktop's file manager, or opens the folder that holds it
    // when no file manager answers on the session bus.
    virtual bool revealFile(const QString &path);
};
