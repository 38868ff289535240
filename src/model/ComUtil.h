#pragma once

#include "platform/HttpClient.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class AppLauncher;
class DesktopNotifier;
class DeviceId;
class FolderChooser;
class UsageRecorder;

// Which edition of the companion media player is installed; at most one edition is set, and
// installed is set exactly when one is.
struct CompanionPlayerEditions
{
    bool installed = false;
    bool standard = false;
    bool pro = false;
    bool website = false;
    bool operator==(const CompanionPlayerEditions &) const = default;
};

// Static helpers shared by the screens, the media model and the shell, and the bridge to the
// world outside the windows. The services they use
// are the platform's own unless the application or a test installs others (not owned; they must
// outlive their use, and live on the main thread).
class ZVTaskLists;
struct ZVTask;

class ComUtil
{
public:
    // Lower-case extensions that make a file a video or an audio file.
    static const QStringList &videoExtensions();
    static const QStringList &audioExtensions();

    // The media files named by urls: files by extension or file type, folders by their direct,
    // non-hidden children. Order is kept. Pipes, sockets and devices are never collected: each
    // gets a console line and, when asked for, its path in refused.
    static QList<QUrl>
    collectMediaFiles(const QList<QUrl> &urls, bool audio, QStringList *refused = nullptr);
    // The file test of collectMediaFiles, by name only.
    static bool isMediaFileName(const QString &fileName, bool audio);

    // Sources whose codec the compress command line re-encodes as H.264.
    static bool compressesToH264(const QString &codec, const QString &extension);
    // Sources whose codec leaves the compress mode to the user (HEVC or the H.264 family); every
    // other source is compressed at its target bit rate, whatever the mode says.
    static bool offersCompressMode(const QString &codec, const QString &extension);

    // "mm:ss", or "hh:mm:ss" from one hour; non-finite or out-of-range seconds give "00:00".
    static QString formatDuration(float seconds);

    // Folder access: the folder's URL when it exists and may be written (the grant is recorded),
    // else the user is asked to choose another folder. Nothing when the user declines or picks a
    // folder that cannot be written; in the latter case refusedFolder, when given, receives the
    // chosen path so that the caller can say why nothing starts. Main thread.
    static std::optional<QUrl> grantFolderAccess(const QString &folderPath,
                                                 QString *refusedFolder = nullptr);
    static void setFolderChooser(FolderChooser *chooser);

    // A desktop notification one second from now, when the desktop allows them. Any thread.
    static void postLocalNotification(const QString &title, const QString &body);
    static void setDesktopNotifier(DesktopNotifier *notifier);

    // The companion player: its editions are looked for as pro, standard, website.
    static CompanionPlayerEditions isCompanionPlayerInstalled();
    // Opens the file in the edition set (pro before standard before website), or the player's
    // store page when none is set.
    static void openInCompanionPlayer(bool standard, bool pro, bool website, const QUrl &fileUrl);
    static void setAppLauncher(AppLauncher *launcher);
    // The launcher in use: the installed one, else the platform's.
    static AppLauncher &appLauncher();
    // Opens a web page or a folder with the desktop's handler; false for an invalid URL or when
    // no handler could be started. failed, when given, runs once the handler has reported that it
    // could not open it (or at once when none could be started).
    static bool openURL(const QUrl &url, const std::function<void()> &failed = {});
    // Shows a local file in the desktop's file manager; failed as for openURL.
    static bool revealInFileManager(const QUrl &fileUrl, const std::function<void()> &failed = {});

    // The first-install report: sent at every launch until one reply carries "code" 0.
    static void sendFirstLaunchReport();
    static void handleLaunchReportResponse(const HttpReply &reply);
    static HttpFields firstLaunchReportFields();
    static void setHttpClient(HttpClient *client);
    static void setDeviceId(const DeviceId &deviceId);

    static QString appVersion();
    static QString appDisplayName();
    // This machine's id as a keyed hash; never the raw machine id.
    static std::optional<QString> hardwareUUID();
    // The current locale's region code in lower case, "unknown" when it has none.
    static QString regionCode();
    // The current locale's language code; nothing for a locale without a language.
    static std::optional<QString> languageCode();

    static QString supportURL();
    static QString websiteURL();
    static QString contactPageURL() { return supportURL(); }
    static QString helpSiteURL() { return supportURL(); }
    static QUrl companionPlayerStoreURL();

    // The support address, the one recipient of the feedback mail.
    static QStringList supportMailRecipients();
    static const QString &feedbackMailBody();
    // A mailto: link to the recipients with the subject and feedbackMailBody.
    static QUrl feedbackMailURL(const QString &subject);
    // Opens a new feedback mail in the desktop's mail program; false when nothing could open it.
    // failed as for openURL.
    static bool sendFeedbackMail(const std::function<void()> &failed = {});
    // The application's store page with the single query item "action" = "write-review".
    static QUrl appReviewURL();
    // Opens appReviewURL; false when it is not an https page or nothing could open it.
    static bool requestAppReview();

    // Usage events: names in disabledAnalyticsEvents are never recorded.
    static QStringList &disabledAnalyticsEvents();
    static void trackEvent(const QString &name, const QMap<QString, QString> &properties = {});
    static UsageRecorder &usageRecorder();
    static void setUsageRecorder(UsageRecorder *recorder);
    // Task queries of the queue rule. Only Running takes a place in a pool (a preview does not);
    // convert-video and compress-video tasks share one pool, convert-audio tasks have their own.
    static qsizetype runningVideoTaskCount(const ZVTaskLists &lists);
    static qsizetype runningAudioTaskCount(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingTaskIndex(const QList<ZVTask> &tasks);
    static std::optional<qsizetype> firstWaitingConvertVideoTaskIndex(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingCompressVideoTaskIndex(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingConvertAudioTaskIndex(const ZVTaskLists &lists);
};
