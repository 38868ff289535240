#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppDelegate;
class MainWindowController;
class QAction;
class QMenu;
class QMenuBar;

// The main menu bar: the application, file, edit, window and help menus, and the actions of the
// application's own items (preferences, help and support pages, rating, contact, web site, the
// check for updates, feedback). Each action records its usage event first. Main thread only.
class ZVMainMenuController : public QObject
{
    Q_OBJECT
public:
    // Fills the menu bar; the application delegate leads to the main window.
    ZVMainMenuController(AppDelegate *appDelegate, QMenuBar *menuBar, QObject *parent = nullptr);

    QAction *checkUpdateMenuItem() const { return m_checkUpdateMenuItem; }
    QAction *supportWebsiteMenuItem() const { return m_supportWebsiteMenuItem; }
    QAction *helpSepMenuItem() const { return m_helpSepMenuItem; }
    QAction *ratingMenuItem() const { return m_ratingMenuItem; }

    void openPreferenceWindow();
    void showAppHelpSite();
    void rating();
    void contactUs();
    void moreTools();
    void checkUpdate();
    void sendFeedback();
    void showAbout();

    // The main window while it exists, else nothing.
    MainWindowController *currentMainWindow() const;

    // Records the event unless it is disabled, then opens the address when it makes a URL; the
    // main window, while there is one, says so when no browser opens it.
    void trackEventAndOpenURL(const QMap<QString, QString> &properties,
                              const QString &event,
                              const std::function<QString()> &address);

private:
    void setupMainMenu(QMenuBar *menuBar);
    void fillApplicationMenu(QMenu *menu);
    void fillEditMenu(QMenu *menu);
    void fillWindowMenu(QMenu *menu);
    void fillHelpMenu(QMenu *menu);

    QPointer<AppDelegate> m_appDelegate;
    QPointer<QAction> m_checkUpdateMenuItem;
    QPointer<QAction> m_supportWebsiteMenuItem;
    QPointer<QAction> m_helpSepMenuItem;
    QPointer<QAction> m_ratingMenuItem;
};
