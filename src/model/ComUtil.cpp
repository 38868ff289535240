#include "model/ComUtil.h"

#include "model/ZVTaskLists.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

const QStringList &ComUtil::videoExtensions()
{
    static const QStringList list{"mkv",   "mp4",  "flv", "f4v",  "f4p",   "f4a",  "f4b",  "swf",
                                  "rmvb",  "rm",   "vob", "ogm",  "ogv",   "avi",  "mov",  "wmv",
                                  "qt",    "divx", "dv",  "asf",  "wtv",   "mpg",  "mpeg", "mpeg1",
                                  "mpeg2", "m1v",  "m2v", "mpv",  "mpeg4", "m4v",  "m2p",  "ps",
                                  "ts",    "m2ts", "mts", "mt2s", "3gp",   "3gpp", "3g2",  "3gp2",
                                  "webm",  "dat",  "amv", "mxf",  "mcf",   "xvid", "yuv",  "iso"};
    return list;
}

const QStringList &ComUtil::audioExtensions()
{
    static const QStringList list{"m2a",  "mp1", "mp2", "mpa",  "mp3", "mpg3", "m4a", "m4b",  "ape",
                                  "flac", "wv",  "xm",  "aiff", "aif", "caf",  "wav", "acm",  "pcm",
                                  "vox",  "tta", "tak", "ac3",  "a52", "aa3",  "aac", "opus", "ogg",
                                  "oga",  "wma", "mid", "midi", "mka", "oggl", "oggh"};
    return list;
}

bool ComUtil::isMediaFileName(const QString &fileName, bool audio)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    const QStringList &list = audio ? audioExtensions() : videoExtensions();
    if (list.contains(extension.toLower()))
        return true;
    if (extension.isEmpty())
        return false;
    // The file's type by its extension alone: a "video/..." type is a movie, "audio/..." audio.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                                    QMimeDatabase::MatchExtension);
    const QString family = audio ? QStringLiteral("audio/") : QStringLiteral("video/");
    if (type.name().startsWith(family))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [&family](const QString &ancestor) {
        return ancestor.startsWith(family);
    });
}

QList<QUrl> ComUtil::collectMediaFiles(const QList<QUrl> &urls, bool audio)
{
    QList<QUrl> result;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isDir()) {
            if (isMediaFileName(path, audio))
                result.append(url);
            continue;
        }
        // One level only; sub-folders are judged by their names like files.
        const QFileInfoList items = QDir(path).entryInfoList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo &item : items) {
            if (isMediaFileName(item.fileName(), audio))
                result.append(QUrl::fromLocalFile(item.absoluteFilePath()));
        }
    }
    return result;
}

bool ComUtil::compressesToH264(const QString &codec, const QString &extension)
{
    if (codec == QLatin1String("h264") || codec == QLatin1String("qtrle")
        || codec == QLatin1String("prores") || codec.startsWith(QLatin1String("rv")))
        return true;
    const QString ext = extension.toLower();
    return ext == QLatin1String("rm") || ext == QLatin1String("rmvb");
}

QString ComUtil::formatDuration(float seconds)
{
    const double value = seconds;
    qint64 s = 0;
    if (std::isfinite(value) && value < 9.223372036854775807e18
        && value >= -9.223372036854775807e18)
        s = static_cast<qint64>(value);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s / 60) % 60;
    const qint64 secs = s % 60;
    if (hours != 0)
        return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes, secs);
    return QString::asprintf("%02lld:%02lld", minutes, secs);
}

// --- Task queries ------------------------------------------------------------------------------

namespace {

qsizetype runningCount(const QList<ZVTask> &tasks)
{
    return std::count_if(tasks.cbegin(), tasks.cend(), [](const ZVTask &task) {
        return task.status == ZVTaskStatus::Running;
    });
}

} // namespace

qsizetype ComUtil::runningVideoTaskCount(const ZVTaskLists &lists)
{
    return runningCount(lists.convertVideoTasks) + runningCount(lists.compressVideoTasks);
}

qsizetype ComUtil::runningAudioTaskCount(const ZVTaskLists &lists)
{
    return runningCount(lists.convertAudioTasks);
}

std::optional<qsizetype> ComUtil::firstWaitingTaskIndex(const QList<ZVTask> &tasks)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks.at(i).status == ZVTaskStatus::Waiting)
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> ComUtil::firstWaitingConvertVideoTaskIndex(const ZVTaskLists &lists)
{
    return firstWaitingTaskIndex(lists.convertVideoTasks);
}

std::optional<qsizetype> ComUtil::firstWaitingCompressVideoTaskIndex(const ZVTaskLists &lists)
{
    return firstWaitingTaskIndex(lists.compressVideoTasks);
}

std::optional<qsizetype> ComUtil::firstWaitingConvertAudioTaskIndex(const ZVTaskLists &lists)
{
    return firstWaitingTaskIndex(lists.convertAudioTasks);
}
