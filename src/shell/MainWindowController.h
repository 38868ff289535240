#pragma once

#include "model/ZVTask.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class AppDelegate;
class MainViewController;
class ZVConverterManager;

// The main window; its content is the main screen. Closing it while conversions, compressions or
// a merge run asks first, and a confirmed close ends those sessions.
class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    // Registers itself with the application delegate, when there is one.
    explicit MainWindowController(AppDelegate *appDelegate = nullptr, QWidget *parent = nullptr);
    MainWindowController(AppDelegate *appDelegate,
                         ZVConverterManager &convertManager,
                         QWidget *parent = nullptr);

    ZVConverterManager &convertManager() const { return m_convertManager; }
    MainViewController *mainViewController() const { return m_mainViewController; }

    // True when the window may close now; otherwise the question has been asked and the window
    // closes, or not, with the answer.
    bool confirmQuitWhileRunning();
    // The answer to the question: the first button cancels the listed sessions and the merge
    // under way, whose partial outputs go as their processes end, and closes the window at once;
    // any other answer changes nothing.
    void cancelRunningTasksAndClose(int response, const QList<ZVTask> &tasks);
    // The application is quitting: the window takes no more input and closes without asking.
    void applicationWillQuit();

    // Files opened with the application, for the main screen.
    void openFiles(const QList<QUrl> &urls);

signals:
    void filesOpened(const QList<QUrl> &urls);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void configureMainWindow(AppDelegate *appDelegate);
    bool mergeRuns() const;

    ZVConverterManager &m_convertManager;
    MainViewController *m_mainViewController;
    bool m_closeConfirmed = false;
    bool m_questionOpen = false;
    bool m_quitting = false;
};
