/*
 * Prepares the join of a merge's parts by stream copy. writeList puts the concat script of quoted
 * absolute paths into a folder, and targetURL names the merged file with the same fitting and
 * uniqueness as job outputs. arguments builds the FFmpeg command that reads that script.
 */
#include "engine/ZVMergeJoin.h"

#include "engine/ZVJobPlan.h"
#include "model/ZVOutputNaming.h"
#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void reportListFailure(const QString &description)
{
    Console::line(QStringLiteral("Failed to create merge video list file "), description);
}

} // namespace

QString ZVMergeJoin::quotedPath(const QString &path)
{
    QString quoted = path;
    // Example: /a/it's.mp4 becomes '/a/it'\''s.mp4', which closes the quote, adds an escaped quote
    // and opens it again.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::optional<QString> ZVMergeJoin::listText(const QList<QUrl> &parts)
{
    QStringList lines;
    for (const QUrl &part : parts) {
        const QString path = part.toLocalFile();
        // One bad part fails the whole list; an empty path means the URL is no local file.
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QLatin1Char('\n'))
            || path.contains(QLatin1Char('\r')))
            return std::nullopt;
        lines << QStringLiteral("file ") + quotedPath(path);
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QUrl> ZVMergeJoin::writeList(const QList<QUrl> &parts, const QString &folder)
{
    // The result is not checked: a folder that cannot be made shows up as a failed open below.
    QDir().mkpath(folder);
    const QString listPath = QDir(folder).filePath(listFileName());
    QFile file(listPath);
    // The old list is removed before the new text is checked, so any failure below leaves no list
    // behind.
    if (QFileInfo::exists(listPath) && !file.remove()) {
        reportListFailure(file.errorString());
        return std::nullopt;
    }
    const std::optional<QString> text = listText(parts);
    if (!text) {
        reportListFailure(QStringLiteral("a part is no local file or its path holds a line break"));
        return std::nullopt;
    }
    const QByteArray bytes = text->toUtf8();
    // A short write or a failed flush removes the partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        reportListFailure(file.errorString());
        file.close();
        file.remove();
        return std::nullopt;
    }
    file.close();
    return QUrl::fromLocalFile(QFileInfo(listPath).absoluteFilePath());
}

QUrl ZVMergeJoin::targetURL(const QUrl &folder,
                            const QString &title,
                            const QUrl &firstPart,
                            const QStringList &pathsInUse)
{
    // Example: a first part /x/a.mkv and the title Trip give Trip_Merged.mkv. The suffix stays
    // whole when the title is cut.
    const QString suffix = QStringLiteral("_Merged.") + QFileInfo(firstPart.toLocalFile()).suffix();
    return ZVJobPlan::fittedUniqueFile(
            folder.toLocalFile(), title, suffix, [&pathsInUse](const QUrl &base) {
                return ZVOutputNaming::uniqueURLAmongAndOnDisk(base, pathsInUse);
            });
}

QStringList ZVMergeJoin::arguments(const QString &listPath, const QString &targetPath)
{
    // -safe 0 lets the list name any path; -c copy joins without re-encoding.
    return {QStringLiteral("-f"),
            QStringLiteral("concat"),
            QStringLiteral("-safe"),
            QStringLiteral("0"),
            QStringLiteral("-i"),
            listPath,
            QStringLiteral("-c"),
            QStringLiteral("copy"),
            targetPath};
}
