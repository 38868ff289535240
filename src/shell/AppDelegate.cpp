/*
 * Sets the application's identity and string tables, builds the main window and its menu at
 * launch, and starts the background services: the folder chooser, the bookmark restore, analytics
 * and the update check. At quit it tears these down once, in a fixed order. Files opened from the
 * command line or handed over by another launch wait in m_pendingDocuments until a main window
 * controller has been set through setMainWindowController. They then reach that controller after a
 * queued call.
 */
#include "shell/AppDelegate.h"

#include "engine/ZVConverterManager.h"
#include "kit/FileDialogFolderChooser.h"
#include "model/ComUtil.h"
#include "model/ServerConfigManager.h"
#include "model/ServiceSettings.h"
#include "model/UpdateChecker.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVDefaults.h"
#include "model/ZVOutputFiles.h"
#include "model/ZVSettings.h"
#include "platform/SingleInstance.h"
#include "platform/StringTables.h"
#include "platform/UsageRecorder.h"
#include "shell/MainWindowController.h"
#include "shell/TaskSessionCleanup.h"
#include "shell/UpdateAlert.h"
#include "shell/ZVMainMenuController.h"

#include <QApplication>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

void AppDelegate::configureApplication(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zorvane"));
    installStringTables(app);
}

AppDelegate::AppDelegate(QObject *parent)
    : AppDelegate(ZVConverterManager::shared(), parent)
{}

AppDelegate::AppDelegate(ZVConverterManager &convertManager, QObject *parent)
    : QObject(parent)
    , m_convertManager(convertManager)
{
    // Without an application instance, aboutToQuit stays unconnected and the teardown runs only
    // when it is called directly.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

AppDelegate::~AppDelegate()
{
    delete m_mainWindowController;
    // The global chooser is cleared so that ComUtil keeps no pointer to the chooser that
    // m_folderChooser destroys with this object.
    if (m_folderChooser)
        ComUtil::setFolderChooser(nullptr);
}

void AppDelegate::applicationDidFinishLaunching()
{
    auto *window = new MainWindowController(this, m_convertManager);
    m_mainMenuController = new ZVMainMenuController(this, window->menuBar(), this);
    window->show();
    launchServices();
}

void AppDelegate::launchServices()
{
    // The chooser's parent is whatever setMainWindowController stored, and it is null if no
    // controller has been set yet.
    m_folderChooser = std::make_unique<FileDialogFolderChooser>(m_mainWindowController);
    ComUtil::setFolderChooser(m_folderChooser.get());

    // Folder access comes back in the background; the launch does not wait for it.
    m_bookmarkRestore = QtConcurrent::run([] { ZVBookMarkCacher::shared().restoreBookmarks(); });

    // The id is made only when none is stored, so later launches keep reporting the same id.
    if (!ZVDefaults::readString(SettingsKey::AnalyticsUserId)) {
        ZVDefaults::writeString(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                SettingsKey::AnalyticsUserId);
    }
    UsageRecorder &recorder = ComUtil::usageRecorder();
    recorder.setUserId(ZVDefaults::readString(SettingsKey::AnalyticsUserId).value_or(QString()));
    recorder.setCountryCode(ComUtil::languageCode());
    recorder.start(ServiceSettings::analyticsAppSecret());
    ComUtil::trackEvent(QStringLiteral("APP_Launch"));

    // Desktop notifications need no permission here.
    ComUtil::sendFirstLaunchReport();
    ServerConfigManager::shared().scheduleTimer();

    // If the delegate is destroyed before the update check answers, the QPointer turns null and
    // the answer is dropped.
    QPointer<AppDelegate> self(this);
    UpdateChecker::shared().requestLatestVersion(
            [self](bool success, const std::optional<QString> &version) {
                if (self)
                    self->handleUpdateCheckResult(success, version);
            });
}

void AppDelegate::handleUpdateCheckResult(bool success, const std::optional<QString> &version)
{
    UpdateAlert::handleUpdateCheckResult(success, version, m_mainWindowController);
}

void AppDelegate::applicationWillTerminate()
{
    // m_quit makes the teardown run only once, even when it is called both directly and through
    // aboutToQuit.
    if (m_quit)
        return;
    m_quit.emplace();
    if (m_mainWindowController)
        m_mainWindowController->applicationWillQuit();
    // Sessions first: their partial outputs go before the folders they live in are emptied, and
    // no FFmpeg process is left behind.
    TaskSessionCleanup::cancelEverySession(m_convertManager,
                                           TaskSessionCleanup::kShutdownTimeoutMs);
    // The restore must not start access after it has been stopped.
    m_bookmarkRestore.waitForFinished();
    ZVBookMarkCacher::shared().stopAccessingAll();
    ZVOutputFiles::clearTemporaryDirectory();
    ServerConfigManager::shared().invalidateTimer();
}

void AppDelegate::openDocumentUrls(const QList<QUrl> &files)
{
    // The files are queued first, so files that arrive before any window exist are kept and
    // delivered later.
    m_pendingDocuments.append(files);
    if (m_mainWindowController)
        deliverPendingDocuments();
}

void AppDelegate::openDocuments(const QStringList &paths)
{
    QList<QUrl> files;
    // Relative paths resolve against the current working directory.
    for (const QString &path : paths)
        files.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    openDocumentUrls(files);
}

bool AppDelegate::openDocument(const QString &path)
{
    openDocuments({path});
    // This always returns true, because the files are only queued and are checked later, at
    // delivery.
    return true;
}

void AppDelegate::listenForHandOvers(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::filesReceived, this, &AppDelegate::openHandedOverDocuments);
}

void AppDelegate::openHandedOverDocuments(const QList<QUrl> &files)
{
    // The quit waits with the window's events running: a later launch may still get through.
    if (ApplicationQuit::refusesFiles(files))
        return;
    openDocumentUrls(files);
    if (m_mainWindowController) {
        m_mainWindowController->show();
        m_mainWindowController->raise();
        m_mainWindowController->activateWindow();
    }
}

void AppDelegate::setMainWindowController(MainWindowController *controller)
{
    m_mainWindowController = controller;
    // The call is queued so the delivery runs from the event loop, after the current call has
    // returned.
    if (controller && !m_pendingDocuments.isEmpty()) {
        // After the window has finished setting itself up.
        QMetaObject::invokeMethod(
                this, &AppDelegate::deliverPendingDocuments, Qt::QueuedConnection);
    }
}

void AppDelegate::deliverPendingDocuments()
{
    if (!m_mainWindowController || m_pendingDocuments.isEmpty())
        return;
    // The queue is emptied before the quit check, so files refused during a quit are dropped and
    // never retried.
    const QList<QUrl> urls = std::exchange(m_pendingDocuments, {});
    // Files given at launch wait for the window; the quit may come first.
    if (ApplicationQuit::refusesFiles(urls))
        return;
    m_mainWindowController->show();
    m_mainWindowController->raise();
    m_mainWindowController->activateWindow();
    m_mainWindowController->openFiles(urls);
}

ZVMainMenuController *AppDelegate::mainMenuController() const
{
    return m_mainMenuController;
}
