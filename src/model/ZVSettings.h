/*
 * SettingsKey holds the stored texts of the keys, and ZVSettings offers a static getter and setter
 * per typed setting, each a stateless call into the store. Some keys, such as BookMarks,
 * AnalyticsUserId and IgnoreVersion, have no property in ZVSettings. Values are written as given;
 * only the three integer settings with ranges are limited, and only when read.
 */
#pragma once

#include <QString>
#include <QStringList>

// Settings keys and their typed properties; each read falls back to the key's default when the
// key is absent or holds another kind.
namespace SettingsKey {
// The stored text differs from the constant's name; reads and writes use only the text, so
// changing it would leave values already saved under it unreadable.
inline const QString SelectedMenuItem = QStringLiteral("SeletedMenuItem");
inline const QString IsIRM = QStringLiteral("isIRM");
inline const QString DefaultTargetFolder = QStringLiteral("DefaultTargetFolder");
inline const QString ConvertedFileAccount = QStringLiteral("convertedFileAccount");
inline const QString KeepTimestamp = QStringLiteral("keepTimestamp");
inline const QString DeleteConvertOriginalFile = QStringLiteral("DeleteConvertOriginalFile");
inline const QString DefaultPreviewDuration = QStringLiteral("defaultPreviewDuration");
inline const QString DefaultMaximumRunningVideoTasks = QStringLiteral("DefaultMaximumRunningVideoTasks");
inline const QString DeleteCompressOriginalFile = QStringLiteral("DeleteCompressOriginalFile");
inline const QString DefaultCompressStrategy = QStringLiteral("DefaultCompressStrategy");
inline const QString DefaultCompressMode = QStringLiteral("DefaultCompressMode");
inline const QString DefaultMaximumRunningAudioTasks = QStringLiteral("DefaultMaximumRunningAudioTasks");
inline const QString DefaultVideoFormat = QStringLiteral("DefaultVideoFormat");
inline const QString DefaultAudioFormat = QStringLiteral("DefaultAudioFormat");
inline const QString BookMarks = QStringLiteral("kZVBookMarks");
inline const QString HasSendFirstInstallGAEvent = QStringLiteral("HasSendFirstInstallGAEvent");
inline const QString AnalyticsUserId = QStringLiteral("AnalyticsUserId");
inline const QString IgnoreVersion = QStringLiteral("ignoreVersion");
inline const QString RatingWithLike = QStringLiteral("ratingWithLike");
} // namespace SettingsKey

class ZVSettings
{
public:
    static qint64 selectedMenuItem();
    static void setSelectedMenuItem(qint64 value);
    static bool isIRM();
    static void setIsIRM(bool value);
    static QString defaultTargetFolder();
    static void setDefaultTargetFolder(const QString &value);
    static qint64 convertedFileAccount();
    static void setConvertedFileAccount(qint64 value);
    static bool keepTimestamp();
    static void setKeepTimestamp(bool value);
    static bool deleteConvertOriginalFile();
    static void setDeleteConvertOriginalFile(bool value);
    // Reads lie between 10 and 300 (default 30), whatever the setter stored.
    static qint64 defaultPreviewDuration();
    static void setDefaultPreviewDuration(qint64 value);
    // Reads lie between 1 and 5 (default 2).
    static qint64 defaultMaximumRunningVideoTasks();
    static void setDefaultMaximumRunningVideoTasks(qint64 value);
    static bool deleteCompressOriginalFile();
    static void setDeleteCompressOriginalFile(bool value);
    // Strategy 0 leaves a compress task's resolution empty and takes 90 percent of the engine's
    // estimate; any other value asks the engine for a resolution first.
    static qint64 defaultCompressStrategy();
    static void setDefaultCompressStrategy(qint64 value);
    // Copied unchanged into each new compress task's compressMode.
    static qint64 defaultCompressMode();
    static void setDefaultCompressMode(qint64 value);
    // Reads lie between 1 and 10 (default 5).
    static qint64 defaultMaximumRunningAudioTasks();
    static void setDefaultMaximumRunningAudioTasks(qint64 value);
    // A group-id preset key, "MP4-0" by default; a key the catalogue cannot resolve makes new
    // tasks fall back to the built-in preset.
    static QString defaultVideoFormat();
    static void setDefaultVideoFormat(const QString &value);
    static QString defaultAudioFormat();
    static void setDefaultAudioFormat(const QString &value);
    // Written by the rating prompt once the user answered it.
    static bool ratingWithLike();
    static void setRatingWithLike(bool value);
};

// The six titles of the main screen's left menu, in row order, looked up once.
const QStringList &leftMenuTitles();
