#pragma once

#include "platform/FileIdentity.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;
class Trash;

// What happens to files around a finished job: the source to the Trash, and the clean-up of the
// application's private temporary files.
class ZVOutputFiles
{
public:
    // Moves the source of a finished job to the Trash, but only when its output exists and is not
    // empty and the file at the source's path is still the one the job started from; true only
    // when the source really went there.
    static bool moveSourceToTrash(const Trash &trash,
                                  const QUrl &source,
                                  const std::optional<QUrl> &output,
                                  const std::optional<FileIdentity> &sourceAtStart);
    // The same step on a worker thread, since the file system may take its time; done receives
    // its result on context's thread, and not at all once context is gone.
    static void moveSourceToTrashLater(const Trash &trash,
                                       const QUrl &source,
                                       const std::optional<QUrl> &output,
                                       const std::optional<FileIdentity> &sourceAtStart,
                                       QObject *context,
                                       std::function<void(bool moved)> done);

    // Removes everything inside the application's private temporary folder; never the shared
    // system one. Items that cannot be removed are skipped.
    static void clearTemporaryDirectory();
    // Removes the merge folder with its contents; a missing folder is fine.
    static void clearMergedVideoFolder(const QString &folderPath);
};
