#pragma once

#include "kit/ApplicationQuit.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class FileDialogFolderChooser;
#include "shell/MainWindowController.h"
class QApplication;
class SingleInstance;
class ZVConverterManager;
class ZVMainMenuController;

// The application's own steps around the main loop: the launch services, the hand-over of files
// opened with the application, and the clean-up when it quits.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // Identity and string tables; call right after the application object exists.
    static void configureApplication(QApplication &app);

    // Quitting the application runs applicationWillTerminate.
    explicit AppDelegate(QObject *parent = nullptr);
    AppDelegate(ZVConverterManager &convertManager, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Makes and shows the main window with its menu, then runs the launch services.
    void applicationDidFinishLaunching();
    void launchServices();
    // Ends every FFmpeg session still encoding, which removes its partial output (a finished one
    // keeps its file), releases folder access, empties the private temporary folder and stops the
    // configuration timer. The application's events keep running while the sessions end; from
    // here on, files handed over or dropped are refused and no dialog opens.
    void applicationWillTerminate();

    // Files opened with the application. Those that arrive before the main window exists wait
    // for it.
    // files are absolute file URLs, which keep the bytes of names that are no UTF-8.
    void openDocumentUrls(const QList<QUrl> &files);
    void openDocuments(const QStringList &paths);
    bool openDocument(const QString &path);
    // Later launches hand their files to this one; each also brings the main window forward,
    // unless the quit has begun.
    void listenForHandOvers(SingleInstance &instance);
    void openHandedOverDocuments(const QList<QUrl> &files);

    // The launch update check's completion.
    void handleUpdateCheckResult(bool success, const std::optional<QString> &version);

    MainWindowController *mainWindowController() const { return m_mainWindowController; }
    // Called by the main window once it is set up.
    void setMainWindowController(MainWindowController *controller);
    ZVMainMenuController *mainMenuController() const;
    // The launch's background restore of folder access.
    QFuture<void> bookmarkRestore() const { return m_bookmarkRestore; }

private:
    void deliverPendingDocuments();

    ZVConverterManager &m_convertManager;
    QPointer<MainWindowController> m_mainWindowController;
    QPointer<ZVMainMenuController> m_mainMenuController;
    std::unique_ptr<FileDialogFolderChooser> m_folderChooser;
    QFuture<void> m_bookmarkRestore;
    QList<QUrl> m_pendingDocuments;
    std::optional<ApplicationQuit> m_quit;
};
