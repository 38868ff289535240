#pragma once

#include <QString>

// The application's private temporary folder (mode 0700, under the cache location). Probe copies,
// merge parts, thumbnails, artwork and previews live here; emptying it never touches /tmp.
// Each process has a folder of its own inside the shared "tmp" folder, named by host and process
// id, so that an instance that quits never empties another's. Folders left by processes of this
// host that no longer run are removed on first use. A folder that is a link or that belongs to
// another user is never used nor emptied: a fresh private folder takes its place.
class AppTempFolder
{
public:
    // This process's folder, created on first use.
    static QString path();
    // Created when missing; the path is returned in any case.
    static QString subfolder(const QString &name);
    // A UUID-named file path inside it.
    static QString uniqueFilePath(const QString &extension);
    // Removes what this process put there, and its folder; a later use creates it again.
    static void empty();
    // The name of a process's own folder inside the shared one.
    static QString processFolderName(qint64 pid);
};
