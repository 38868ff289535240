#pragma once

#include <QString>

#include <optional>

// The application's private temporary folder (mode 0700, under the cache location). Probe copies,
// merge parts, thumbnails, artwork and previews live here; emptying it never touches /tmp.
// Each process has a folder of its own inside the shared "tmp" folder, named by host and process
// id, so that an instance that quits never empties another's. Each folder holds a mark that names
// its process: its id, pid namespace and start time and the machine's boot. On first use, the
// folders whose process has surely ended are removed; a folder without a valid mark (a folder of
// the user's, or one of an older version) is never judged. A folder that is a link or that
// belongs to another user is never used nor emptied: a fresh private folder takes its place.
// When no private folder can be made at all there is none, and the work that needs one fails.
class AppTempFolder
{
public:
    // This process's folder, created on first use; none when no private folder can be made.
    static std::optional<QString> path();
    // Created when missing (a plain file holding the name is left to fail the writes); none
    // without a private folder.
    static std::optional<QString> subfolder(const QString &name);
    // A UUID-named file path inside it; none without a private folder.
    static std::optional<QString> uniqueFilePath(const QString &extension);
    // Removes what this process put there, and its folder; a later use creates it again.
    static void empty();
    // The name of a process's own folder inside the shared one.
    static QString processFolderName(qint64 pid);
    // The file in each of the application's folders that names the process it belongs to.
    static QString markFileName();
};
