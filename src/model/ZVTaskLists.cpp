/*
 * Holds the four task lists and routes each ZVTaskType to its list. Lookups by id, the per-type
 * loading flags and the shared-source check all go through tasks(type), so a new type needs a case
 * in its switch and its own flag slot.
 */
#include "model/ZVTaskLists.h"

#include "platform/FileIdentity.h"

#include <algorithm>

QList<ZVTask> &ZVTaskLists::tasks(ZVTaskType type)
{
    // Reuses the const switch below. The object is non-const here, so removing const gives a
    // writable reference to the same member list.
    return const_cast<QList<ZVTask> &>(std::as_const(*this).tasks(type));
}

const QList<ZVTask> &ZVTaskLists::tasks(ZVTaskType type) const
{
    switch (type) {
    case ZVTaskType::ConvertVideo:
        return convertVideoTasks;
    case ZVTaskType::CompressVideo:
        return compressVideoTasks;
    case ZVTaskType::ConvertAudio:
        return convertAudioTasks;
    case ZVTaskType::MergeVideo:
        // MergeVideo, and any value outside the four cases, reaches the merge list after the
        // switch, so every path returns a list.
        break;
    }
    return mergeVideoTasks;
}

std::optional<qsizetype> ZVTaskLists::indexOfTask(ZVTaskType type, const QString &id) const
{
    const QList<ZVTask> &list = tasks(type);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

bool ZVTaskLists::isLoadingFile(ZVTaskType type) const
{
    return m_loadingFile.at(rawValue(type));
}

void ZVTaskLists::setLoadingFile(ZVTaskType type, bool loading)
{
    m_loadingFile.at(rawValue(type)) = loading;
}

bool ZVTaskLists::isLoadingAnyFile() const
{
    // True when the flag of any type is set. The flags start false from the array's
    // value-initialisation.
    return std::find(m_loadingFile.cbegin(), m_loadingFile.cend(), true) != m_loadingFile.cend();
}

void ZVTaskLists::resetMergeState()
{
    mergeConvertedVideoURLList.clear();
    mergeTargetFolderURL.reset();
    mergedTargetURL.reset();
    mergeSessionId.reset();
}

bool ZVTaskLists::isSourceOfAnotherUnfinishedTask(const QUrl &source,
                                                  const QString &exceptTaskId) const
{
    const QString path = source.toLocalFile();
    // One file reached through a link or another hard link is the same source.
    const std::optional<FileIdentity> file = FileIdentity::ofTarget(path);
    const auto sameFile = [&path, &file](const QUrl &other) {
        const QString otherPath = other.toLocalFile();
        // Equal paths count as one source even when no identity can be read for the file.
        if (otherPath == path)
            return true;
        const std::optional<FileIdentity> otherFile = FileIdentity::ofTarget(otherPath);
        // Otherwise both sides need an identity, and if either is missing the two files count as
        // different.
        return file && otherFile && otherFile->isSameItem(*file);
    };
    for (const ZVTaskType type : {ZVTaskType::ConvertVideo,
                                  ZVTaskType::CompressVideo,
                                  ZVTaskType::ConvertAudio,
                                  ZVTaskType::MergeVideo}) {
        for (const ZVTask &task : tasks(type)) {
            // Ready, Waiting, Running and Previewing tasks count. The excluded id is skipped in
            // every list, not only in the list of its own type.
            if (task.id != exceptTaskId && task.status != ZVTaskStatus::Completed
                && task.status != ZVTaskStatus::Failed && sameFile(task.originalUrl))
                return true;
        }
    }
    return false;
}
