#pragma once

#include "model/ZVTask.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

// The jobs of the four task screens, the ticked tasks of three of them, which lists are being
// loaded and the state of a merge in progress. Read and changed on the main thread only: work done
// elsewhere hands its result over with a queued call first. Tasks are values; change one in place
// in its list, never through a copy.
class ZVTaskLists
{
public:
    virtual ~ZVTaskLists() = default;

    QList<ZVTask> convertVideoTasks;  // newest first
    QList<ZVTask> compressVideoTasks; // newest first
    QList<ZVTask> convertAudioTasks;  // newest first
    QList<ZVTask> mergeVideoTasks;    // merge order; the first part names the merged output

    // Task ids, never indexes, so that they survive reordering and deletion.
    QSet<QString> selectedConvertVideoTasks;
    QSet<QString> selectedCompressVideoTasks;
    QSet<QString> selectedConvertAudioTasks;

    // Whether a loading run is filling the list of a type. Each list has its own flag: the end of
    // one page's loading must not unlock another page that is still loading.
    bool isLoadingFile(ZVTaskType type) const;
    void setLoadingFile(ZVTaskType type, bool loading);
    bool isLoadingAnyFile() const;

    QList<QUrl> mergeConvertedVideoURLList; // the transcoded parts, in merge order
    std::optional<QUrl> mergeTargetFolderURL;
    std::optional<QUrl> mergedTargetURL;
    std::optional<qint64> mergeSessionId; // the join's session while it runs

    QList<ZVTask> &tasks(ZVTaskType type);
    const QList<ZVTask> &tasks(ZVTaskType type) const;

    // Where the task with this id is now; none once it has been removed. Rows and editors that
    // outlive a change of their list find their task again by this.
    std::optional<qsizetype> indexOfTask(ZVTaskType type, const QString &id) const;

    // The output paths that sessions still running hold, whichever task started them; the
    // engine knows them, plain lists hold none.
    virtual QStringList heldOutputPaths() const { return {}; }

    // Whether a task other than the one with exceptTaskId, in any list and neither completed nor
    // failed, reads the file at source, by this path or any other that leads to it.
    bool isSourceOfAnotherUnfinishedTask(const QUrl &source, const QString &exceptTaskId) const;

    // Before a merge starts and after it ends.
    void resetMergeState();

private:
    std::array<bool, enumCaseCount<ZVTaskType>()> m_loadingFile{};
};
