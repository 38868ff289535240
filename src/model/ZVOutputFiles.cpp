/*
 * Decides, check by check, whether a finished job's source may go to the Trash, either at once or
 * on a pool thread whose result a watcher carries back, and empties the private temporary and
 * merge folders only when their paths pass their own checks. Refusals in the Trash and
 * temporary-folder steps are logged through Console and leave the files where they are.
 */
#include "model/ZVOutputFiles.h"

#include "platform/AppTempFolder.h"
#include "platform/Console.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

bool ZVOutputFiles::moveSourceToTrash(const Trash &trash,
                                      const QUrl &source,
                                      const std::optional<QUrl> &output,
                                      const std::optional<FileIdentity> &sourceAtStart)
{
    const QString sourcePath = source.toLocalFile();
    const QFileInfo written(output ? output->toLocalFile() : QString());
    if (!output || !written.isFile() || written.size() == 0) {
        Console::line(QStringLiteral("Source kept, no output written: "), sourcePath);
        return false;
    }
    // Canonical paths resolve links and relative parts, so an output written over the source
    // itself, or reached through a link to it, keeps the source.
    if (written.canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath()) {
        Console::line(QStringLiteral("Source kept, it is the output: "), sourcePath);
        return false;
    }
    // The user may have replaced or rewritten the file while it was converted.
    if (!sourceAtStart || FileIdentity::of(sourcePath) != sourceAtStart) {
        Console::line(QStringLiteral("Source kept, not the file that was converted: "), sourcePath);
        return false;
    }
    return trash.moveToTrash(sourcePath).has_value();
}

void ZVOutputFiles::moveSourceToTrashLater(const Trash &trash,
                                           const QUrl &source,
                                           const std::optional<QUrl> &output,
                                           const std::optional<FileIdentity> &sourceAtStart,
                                           QObject *context,
                                           std::function<void(bool moved)> done)
{
    // Owned by the context, so a context deleted meanwhile takes the report with it.
    auto *watcher = new QFutureWatcher<bool>(context);
    // The connection's context is the watcher, which lives on context's thread, so done runs
    // there; a null done is skipped.
    QObject::connect(
            watcher, &QFutureWatcher<bool>::finished, watcher, [watcher, done = std::move(done)] {
                // deleteLater defers the deletion to the event loop, so result() is still readable
                // in the call just below.
                watcher->deleteLater();
                if (done)
                    done(watcher->result());
            });
    watcher->setFuture(QtConcurrent::run([trash, source, output, sourceAtStart] {
        return moveSourceToTrash(trash, source, output, sourceAtStart);
    }));
}

void ZVOutputFiles::clearTemporaryDirectory()
{
    const std::optional<QString> folder = AppTempFolder::path();
    if (!folder)
        return;
    const QString shared = QDir(QDir::tempPath()).canonicalPath();
    // Comparing canonical forms catches a private path that is only a link to, or another spelling
    // of, the shared temporary folder or the root.
    if (!QDir::isAbsolutePath(*folder) || QDir(*folder).canonicalPath() == shared
        || QDir(*folder).canonicalPath() == QDir::rootPath()) {
        Console::line(QStringLiteral("Temporary folder not emptied, not private: "), *folder);
        return;
    }
    AppTempFolder::empty();
}

void ZVOutputFiles::clearMergedVideoFolder(const QString &folderPath)
{
    const QFileInfo info(folderPath);
    // A dangling link reports exists() false, so isSymLink keeps it in reach; an empty path does
    // nothing.
    if (folderPath.isEmpty() || !(info.exists() || info.isSymLink()))
        return;
    // A link is removed as a link: what it points to is not ours.
    if (info.isDir() && !info.isSymLink())
        QDir(folderPath).removeRecursively();
    else
        QFile::remove(folderPath);
}
