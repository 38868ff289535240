/*
 * Gathers helpers that several parts of the application share. They recognise media files by
 * extension, collect them from dropped or opened URLs (expanding folders one level), decide which
 * codecs get a compress mode, and format durations. Lazily made services (notifier, HTTP client,
 * launcher, usage recorder, device id) live in one function-local struct. Their setters can
 * replace each of them, and each getter falls back to a default. The remaining functions grant
 * folder access through bookmarks, post desktop notifications, start the companion player, send a
 * first-launch report once it succeeds, build locale-dependent URLs and mail links, and count or
 * find tasks by status.
 */
#include "model/ComUtil.h"

#include "model/ServiceSettings.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "model/ZVTask.h"
#include "model/ZVTaskLists.h"
#include "platform/AppLauncher.h"
#include "platform/Console.h"
#include "platform/DesktopNotifier.h"
#include "platform/DeviceId.h"
#include "platform/FolderChooser.h"
#include "platform/LocalFileName.h"
#include "platform/UsageRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

// Entries are lowercase and without a dot, because isMediaFileName compares them with the lowered
// extension; the static list is built once and the returned reference stays valid.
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

// Checks the extension in four steps: the built-in list, an empty extension, the m4p special case,
// then the MIME database. For "clip.MKV" the lowered "mkv" is found in the video list at once.
bool ComUtil::isMediaFileName(const QString &fileName, bool audio)
{
    // Only the last path component is looked at, so a dot in a folder name such as "/a.b/file"
    // does not make an extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    const QStringList &list = audio ? audioExtensions() : videoExtensions();
    if (list.contains(extension.toLower()))
        return true;
    if (extension.isEmpty())
        return false;
    // Types the desktop's database lacks but users still bring (and some screens must refuse
    // by name): copy-protected MPEG-4 audio.
    if (extension.compare(QLatin1String("m4p"), Qt::CaseInsensitive) == 0)
        return audio;
    // The file's type by its extension alone: a "video/..." type is a movie, "audio/..." audio.
    static const QMimeDatabase database;
    // A made-up name "x.<extension>" with MatchExtension lets the database judge by the extension
    // alone, never by reading the file.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                                    QMimeDatabase::MatchExtension);
    const QString family = audio ? QStringLiteral("audio/") : QStringLiteral("video/");
    if (type.name().startsWith(family))
        return true;
    // A type derived from an audio/ or video/ type also counts, even when its own name has another
    // prefix.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [&family](const QString &ancestor) {
        return ancestor.startsWith(family);
    });
}

namespace {

// Reading a pipe, a socket or a device can wait for ever (or never end); only regular files,
// folders and names that do not exist yet are judged.
bool refusedAsSpecialFile(const QFileInfo &info, QStringList *refused)
{
    // A name that does not exist is not refused here, so the caller still judges it by name.
    if (!info.exists() || info.isFile() || info.isDir())
        return false;
    Console::line(QStringLiteral("Not a regular file, not added: "), info.absoluteFilePath());
    if (refused)
        refused->append(info.absoluteFilePath());
    return true;
}

} // namespace

QList<QUrl> ComUtil::collectMediaFiles(const QList<QUrl> &urls, bool audio, QStringList *refused)
{
    QList<QUrl> result;
    // Takes a media file; a folder comes back, for the caller to list or pass over.
    const auto collectFile = [&](const QUrl &url) -> std::optional<QString> {
        const QString path = url.toLocalFile();
        // A name that decoding changed means another file, or none: it goes on as it came, for
        // the load to refuse by name. Nothing here may look at the file the decoded name means.
        if (!LocalFileName::survivesDecoding(url)) {
            if (isMediaFileName(path, audio))
                result.append(url);
            return std::nullopt;
        }
        const QFileInfo info(path);
        // Folders are returned before any name check, so a folder called "x.mp4" is listed, never
        // added as a file.
        if (info.isDir())
            return info.absoluteFilePath();
        if (!refusedAsSpecialFile(info, refused) && isMediaFileName(path, audio))
            result.append(url);
        return std::nullopt;
    };
    // Entries of a listed folder go through collectFile too, but its returned path is dropped, so
    // sub-folders are passed over and only one level is expanded.
    for (const QUrl &url : urls) {
        const std::optional<QString> folder = collectFile(url);
        if (!folder)
            continue;
        // One level only, listed byte for byte: QDir decodes every name, and two names can then
        // look the same. A sub-folder is never a media file, whatever its name says: probing it
        // would fail and end the loading of the files after it.
        const QByteArray folderBytes = QFile::encodeName(*folder);
        QList<std::pair<QString, QByteArray>> entries;
        for (const QByteArray &name : LocalFileName::entryNames(folderBytes)) {
            // Hidden entries are skipped, and so are "." and "..".
            if (!name.startsWith('.'))
                entries.append({QFile::decodeName(name), name});
        }
        // Pairs sort by decoded name first, and two entries that decode alike are then ordered by
        // their raw bytes, so the order does not depend on how the entries were listed.
        std::sort(entries.begin(), entries.end());
        for (const auto &entry : std::as_const(entries))
            collectFile(LocalFileName::url(folderBytes + '/' + entry.second));
    }
    return result;
}

// The decision comes from the codec name (any codec starting with "rv") or from a RealMedia
// extension, whatever the codec is.
bool ComUtil::compressesToH264(const QString &codec, const QString &extension)
{
    if (codec == QLatin1String("h264") || codec == QLatin1String("qtrle")
        || codec == QLatin1String("prores") || codec.startsWith(QLatin1String("rv")))
        return true;
    const QString ext = extension.toLower();
    return ext == QLatin1String("rm") || ext == QLatin1String("rmvb");
}

// Everything that compressesToH264 accepts, plus HEVC under either name.
bool ComUtil::offersCompressMode(const QString &codec, const QString &extension)
{
    return codec == QLatin1String("hevc") || codec == QLatin1String("h265")
           || compressesToH264(codec, extension);
}

// Truncates toward zero. For 3725.9 the value becomes 3725 seconds, which gives "01:02:05"; for
// 59.9 it gives "00:59". Hours are not capped at two digits, so 360000 seconds gives "100:00:00".
QString ComUtil::formatDuration(float seconds)
{
    const double value = seconds;
    qint64 s = 0;
    // NaN, infinities and values outside qint64's range make the cast undefined, so they are shown
    // as zero.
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

namespace {

// The services in use; each default is made on first use.
struct Services
{
    // The raw pointers are not owned here. The QPointer fields turn null when their object is
    // destroyed, so a deleted notifier or client is made again on next use.
    FolderChooser *folderChooser = nullptr;
    QPointer<DesktopNotifier> notifier;
    AppLauncher *launcher = nullptr;
    QPointer<HttpClient> httpClient;
    // When this is empty, hardwareUUID asks a freshly built DeviceId each time.
    std::optional<DeviceId> deviceId;
    UsageRecorder *usageRecorder = nullptr;
};

Services &services()
{
    static Services instance;
    return instance;
}

DesktopNotifier *notifier()
{
    Services &s = services();
    // A notifier is made when none was set or the previous one was destroyed.
    if (!s.notifier) {
        // Its replies are handled on the main thread, whoever posts first.
        s.notifier = new DesktopNotifier(QDBusConnection::sessionBus());
        // Without an application object the notifier stays on the thread that created it.
        if (QCoreApplication::instance())
            s.notifier->moveToThread(QCoreApplication::instance()->thread());
    }
    return s.notifier;
}

AppLauncher &launcher()
{
    return ComUtil::appLauncher();
}

HttpClient &httpClient()
{
    Services &s = services();
    // It is parented to the application, so it is deleted with the application, and the QPointer
    // then reads null.
    if (!s.httpClient)
        s.httpClient = new HttpClient(QCoreApplication::instance());
    return *s.httpClient;
}

bool isWritableFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

std::optional<QUrl> ComUtil::grantFolderAccess(const QString &folderPath, QString *refusedFolder)
{
    const QUrl url = QUrl::fromLocalFile(folderPath);
    // Nothing but the file system guards a folder here: one that exists and may be written is
    // granted and recorded without a question. The user is asked only for a folder that is
    // missing or cannot be written, to choose another.
    if (!folderPath.isEmpty() && isWritableFolder(folderPath)) {
        ZVBookMarkCacher &cacher = ZVBookMarkCacher::shared();
        if (!cacher.startAccessing(url, true)) {
            cacher.addBookmarks({url});
            cacher.startAccessing(url, true);
        }
        return url;
    }

    std::optional<QString> chosen;
    if (FolderChooser *chooser = services().folderChooser) {
        chosen = chooser->chooseFolder({folderPath,
                                        qtTrId("Folder.ChooseAnother.Title"),
                                        qtTrId("Folder.ChooseAnother.Confirm")});
    }
    // No chooser set, a cancelled dialog and an empty choice all end here without a grant.
    if (!chosen || chosen->isEmpty()) {
        Console::line(QStringLiteral("Not grant permission"));
        return std::nullopt;
    }
    // A grant cannot make a folder writable here; handing it back would only fail later.
    if (!isWritableFolder(*chosen)) {
        Console::line(QStringLiteral("The chosen folder cannot be written: "), *chosen);
        // The caller gets the cleaned path with native separators, ready to show in a message.
        if (refusedFolder)
            *refusedFolder = QDir::toNativeSeparators(QDir::cleanPath(*chosen));
        return std::nullopt;
    }
    // A chosen folder is recorded as a bookmark and returned as a cleaned path.
    const QUrl chosenUrl = QUrl::fromLocalFile(QDir::cleanPath(*chosen));
    ZVBookMarkCacher::shared().addBookmarks({chosenUrl});
    return chosenUrl;
}

void ComUtil::setFolderChooser(FolderChooser *chooser)
{
    services().folderChooser = chooser;
}

void ComUtil::postLocalNotification(const QString &title, const QString &body)
{
    DesktopNotifier *desktop = notifier();
    // The lambda captures the notifier pointer and copies of both strings, so it can run later on
    // the notifier's thread.
    auto post = [desktop, title, body] {
        if (!desktop->isAllowed())
            return;
        Console::line(QStringLiteral("send notification: ") + title + QStringLiteral(": ") + body);
        // The one-second delay uses the notifier as context, so it is dropped if the notifier is
        // destroyed first; delivery errors are only logged.
        QTimer::singleShot(1000, desktop, [desktop, title, body] {
            desktop->notify(title, body, [](const QString &error) {
                Console::line(QStringLiteral("send notification error: "), error);
            });
        });
    };
    // Posting always happens on the notifier's thread, directly when already there, otherwise
    // queued to it.
    if (QThread::currentThread() == desktop->thread())
        post();
    else
        QMetaObject::invokeMethod(desktop, post, Qt::QueuedConnection);
}

void ComUtil::setDesktopNotifier(DesktopNotifier *notifier)
{
    services().notifier = notifier;
}

// Only the first edition found is flagged, in the order pro, standard, website; with both pro and
// standard installed, only pro is set.
CompanionPlayerEditions ComUtil::isCompanionPlayerInstalled()
{
    CompanionPlayerEditions editions;
    if (launcher().desktopEntryPath(ServiceSettings::companionPlayerProEntryId()))
        editions.pro = true;
    else if (launcher().desktopEntryPath(ServiceSettings::companionPlayerEntryId()))
        editions.standard = true;
    else if (launcher().desktopEntryPath(ServiceSettings::companionPlayerWebsiteEntryId()))
        editions.website = true;
    editions.installed = editions.pro || editions.standard || editions.website;
    return editions;
}

void ComUtil::openInCompanionPlayer(bool standard, bool pro, bool website, const QUrl &fileUrl)
{
    // When no edition is asked for, the store page opens instead, and only if its scheme is https.
    if (!standard && !pro && !website) {
        const QUrl page = companionPlayerStoreURL();
        if (page.scheme() != QLatin1String("https")) {
            Console::line(QStringLiteral("Store page is not https: "), page.toDisplayString());
            return;
        }
        launcher().openUrl(page);
        return;
    }
    // When several flags are set, pro wins over standard and standard over website.
    const QString entryId = pro        ? ServiceSettings::companionPlayerProEntryId()
                            : standard ? ServiceSettings::companionPlayerEntryId()
                                       : ServiceSettings::companionPlayerWebsiteEntryId();
    const std::optional<QString> entry = launcher().desktopEntryPath(entryId);
    if (!entry) {
        Console::line(QStringLiteral("Companion player not found: "), entryId);
        return;
    }
    // The launcher is given a local path, so other URLs are refused.
    if (!fileUrl.isLocalFile()) {
        Console::line(QStringLiteral("Companion player opens local files only: "),
                      fileUrl.toDisplayString());
        return;
    }
    if (!launcher().launch(*entry, {fileUrl.toLocalFile()}))
        Console::line(QStringLiteral("Companion player could not be started: "), *entry);
}

void ComUtil::setAppLauncher(AppLauncher *launcher)
{
    services().launcher = launcher;
}

// The static default is used until setAppLauncher installs another; passing nullptr returns to the
// default.
AppLauncher &ComUtil::appLauncher()
{
    static AppLauncher platformLauncher;
    return services().launcher ? *services().launcher : platformLauncher;
}

bool ComUtil::openURL(const QUrl &url, const std::function<void()> &failed)
{
    // An invalid or empty URL calls failed synchronously and returns false; otherwise the
    // launcher's result and failure callback decide.
    if (!url.isValid() || url.isEmpty()) {
        if (failed)
            failed();
        return false;
    }
    return launcher().openUrl(url, AppLauncher::onFailure(failed));
}

bool ComUtil::revealInFileManager(const QUrl &fileUrl, const std::function<void()> &failed)
{
    if (!fileUrl.isLocalFile()) {
        if (failed)
            failed();
        return false;
    }
    return launcher().revealFile(fileUrl.toLocalFile(), AppLauncher::onFailure(failed));
}

// The flag is written only by handleLaunchReportResponse after a successful reply, so every launch
// reports again until one succeeds.
void ComUtil::sendFirstLaunchReport()
{
    if (ZVDefaults::readBool(SettingsKey::HasSendFirstInstallGAEvent, false))
        return;
    const QUrl url(ServiceSettings::reportServer() + QStringLiteral("/api/app/launch"));
    httpClient().postForm(url, firstLaunchReportFields(), nullptr, &handleLaunchReportResponse);
}

void ComUtil::handleLaunchReportResponse(const HttpReply &reply)
{
    // Success needs a transport success, a JSON object body and a code that integralNumber reads
    // as 0; anything else is logged and leaves the flag unset.
    if (!reply.ok || !reply.json) {
        const QString error = reply.ok ? QStringLiteral("the reply is not JSON") : reply.errorText;
        Console::line(QStringLiteral("sendFirstInstallGAEvent Failed: "), error);
        return;
    }
    if (!reply.json->isObject()) {
        Console::line(QStringLiteral("sendFirstInstallGAEvent Failed"));
        return;
    }
    if (HttpClient::integralNumber(reply.json->toObject().value(QStringLiteral("code"))) != 0) {
        Console::line(QStringLiteral("sendFirstInstallGAEvent Failed"));
        return;
    }
    Console::line(QStringLiteral("sendFirstInstallGAEvent Succeed"));
    ZVDefaults::writeBool(true, SettingsKey::HasSendFirstInstallGAEvent);
}

HttpFields ComUtil::firstLaunchReportFields()
{
    const QString sku = QGuiApplication::desktopFileName();
    // When no hardware id is available, the stored analytics user id is used; both can be missing,
    // and the field is then empty.
    QString deviceGuid = hardwareUUID().value_or(QString());
    if (deviceGuid.isEmpty())
        deviceGuid = ZVDefaults::readString(SettingsKey::AnalyticsUserId).value_or(QString());
    return {
            {QStringLiteral("sku"), sku.isEmpty() ? QStringLiteral("app.converter.website") : sku},
            {QStringLiteral("appName"), appDisplayName()},
            {QStringLiteral("countryCode"), regionCode()},
            {QStringLiteral("languageCode"), languageCode().value_or(QStringLiteral("en"))},
            {QStringLiteral("appVersion"), appVersion()},
            {QStringLiteral("deviceGuid"), deviceGuid},
            {QStringLiteral("osVersion"), QSysInfo::prettyProductName()},
    };
}

void ComUtil::setHttpClient(HttpClient *client)
{
    services().httpClient = client;
}

void ComUtil::setDeviceId(const DeviceId &deviceId)
{
    services().deviceId = deviceId;
}

QString ComUtil::appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QString ComUtil::appDisplayName()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Zorvane") : name;
}

std::optional<QString> ComUtil::hardwareUUID()
{
    const std::optional<DeviceId> &configured = services().deviceId;
    // A device id set through setDeviceId takes precedence over the platform's.
    return configured ? configured->value() : DeviceId().value();
}

QString ComUtil::regionCode()
{
    // The territory becomes a lowercase ISO 3166 code, for example "de"; no territory or no code
    // gives "unknown".
    const QLocale::Territory territory = QLocale().territory();
    if (territory == QLocale::AnyTerritory)
        return QStringLiteral("unknown");
    const QString code = QLocale::territoryToCode(territory).toLower();
    return code.isEmpty() ? QStringLiteral("unknown") : code;
}

std::optional<QString> ComUtil::languageCode()
{
    const QLocale::Language language = QLocale().language();
    // The C locale and AnyLanguage have no language code; firstLaunchReportFields then sends "en".
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return std::nullopt;
    return QLocale::languageToCode(language);
}

QString ComUtil::supportURL()
{
    return websiteURL() + QStringLiteral("/support/");
}

QString ComUtil::websiteURL()
{
    // Only the region code "cn" selects the China website.
    return regionCode() == QLatin1String("cn") ? ServiceSettings::websiteChina()
                                               : ServiceSettings::website();
}

QUrl ComUtil::companionPlayerStoreURL()
{
    QUrl page(ServiceSettings::companionPlayerStorePage());
    // The query is built from the page's own query, so items already in the store URL are kept and
    // "ct" is added to them.
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("ct"), QStringLiteral("convert_play_preview"));
    page.setQuery(query);
    return page;
}

QStringList ComUtil::supportMailRecipients()
{
    return {ServiceSettings::supportEmail()};
}

const QString &ComUtil::feedbackMailBody()
{
    // Built once on the first call, so the version, system and region it shows are those of that
    // moment. It opens with three empty lines before a 30-dash rule, leaving room for the user's
    // text.
    static const QString body = QStringLiteral("\n\n\n") + QString(30, QLatin1Char('-'))
                                + QStringLiteral("\nApp Version: ") + appVersion()
                                + QStringLiteral("\nSystem Version: ")
                                + QSysInfo::prettyProductName() + QStringLiteral("\nRegion: ")
                                + regionCode();
    return body;
}

QUrl ComUtil::feedbackMailURL(const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the recipient addresses literally; several would be joined by commas.
    url.setPath(supportMailRecipients().join(QLatin1Char(',')), QUrl::DecodedMode);
    // The fields come already percent-encoded from encodeFields; StrictMode takes them as they
    // are, and a malformed encoding leaves the URL invalid, which openURL then reports through
    // failed.
    url.setQuery(QString::fromLatin1(
                         HttpClient::encodeFields({{QStringLiteral("subject"), subject},
                                                   {QStringLiteral("body"), feedbackMailBody()}})),
                 QUrl::StrictMode);
    return url;
}

bool ComUtil::sendFeedbackMail(const std::function<void()> &failed)
{
    return openURL(feedbackMailURL(QStringLiteral("Feedback of Zorvane")), failed);
}

QUrl ComUtil::appReviewURL()
{
    QUrl page(ServiceSettings::storePage(ServiceSettings::appStoreId()));
    // setQuery replaces any query the store page URL carried.
    page.setQuery(QStringLiteral("action=write-review"));
    return page;
}

bool ComUtil::requestAppReview()
{
    const QUrl page = appReviewURL();
    // A store page that is not https is only logged, and false is returned without opening
    // anything.
    if (page.scheme() != QLatin1String("https")) {
        Console::line(QStringLiteral("Store page is not https: "), page.toDisplayString());
        return false;
    }
    return openURL(page);
}

QStringList &ComUtil::disabledAnalyticsEvents()
{
    // The caller may fill this list; trackEvent drops any event whose name matches an entry
    // exactly, case included.
    static QStringList names;
    return names;
}

void ComUtil::trackEvent(const QString &name, const QMap<QString, QString> &properties)
{
    if (disabledAnalyticsEvents().contains(name))
        return;
    usageRecorder().trackEvent(name, properties);
}

UsageRecorder &ComUtil::usageRecorder()
{
    static UsageRecorder platformRecorder;
    // The same pattern as appLauncher: an installed recorder wins, and nullptr returns to the
    // static default.
    return services().usageRecorder ? *services().usageRecorder : platformRecorder;
}

void ComUtil::setUsageRecorder(UsageRecorder *recorder)
{
    services().usageRecorder = recorder;
}

// --- Task queries ------------------------------------------------------------------------------

namespace {

qsizetype runningCount(const QList<ZVTask> &tasks)
{
    // Only tasks in the Running status are counted; waiting or finished ones are not.
    return std::count_if(tasks.cbegin(), tasks.cend(), [](const ZVTask &task) {
        return task.status == ZVTaskStatus::Running;
    });
}

} // namespace

qsizetype ComUtil::runningVideoTaskCount(const ZVTaskLists &lists)
{
    // Video work spans both the convert and compress lists, while audio has only its convert list.
    return runningCount(lists.convertVideoTasks) + runningCount(lists.compressVideoTasks);
}

qsizetype ComUtil::runningAudioTaskCount(const ZVTaskLists &lists)
{
    return runningCount(lists.convertAudioTasks);
}

std::optional<qsizetype> ComUtil::firstWaitingTaskIndex(const QList<ZVTask> &tasks)
{
    // Scans in list order and returns the first Waiting task's index, or nullopt for an empty list
    // or one with no waiting task.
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
