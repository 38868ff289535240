#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Other applications, known by their desktop-entry ids, and web pages.
//
// Each opening tells its outcome once, on the thread that asked, when the opener has answered:
// true when it opened, false when nothing could be started or the opener reported a failure. The
// return value only says whether an opener could be started at all.
class AppLauncher
{
public:
    using Outcome = std::function<void(bool opened)>;

    virtual ~AppLauncher() = default;

    // An outcome that runs failed when the opening failed; none when failed is empty.
    static Outcome onFailure(const std::function<void()> &failed);

    // The installed desktop entry of an application id, or nothing.
    virtual std::optional<QString> desktopEntryPath(const QString &desktopEntryId) const;
    // Starts the application of a desktop entry with local files, each handed over as one
    // argument whatever characters it holds.
    virtual bool launch(const QString &desktopEntryPath,
                        const QStringList &localFiles = {},
                        const Outcome &outcome = {});
    virtual bool openUrl(const QUrl &url, const Outcome &outcome = {});
    // Shows the file selected in the desktop's file manager, or opens the folder that holds it
    // when no file manager answers on the session bus.
    virtual bool revealFile(const QString &path, const Outcome &outcome = {});
};
