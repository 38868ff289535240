/*
 * Builds the application's menu bar once, at construction, and routes its items to the
 * controller's actions. Window items and most help items reach the main window through the
 * application delegate; while no main window exists they either do nothing or fall back to the
 * system. Edit items forward to the focused widget by slot name, and the update check hands its
 * result to UpdateAlert. Page-opening items record a usage event before they open an address. The
 * help items are kept in guarded pointers so setup can retitle or hide them after the help menu is
 * filled.
 */
#include "shell/ZVMainMenuController.h"

#include "kit/AlertHelper.h"
#include "model/ComUtil.h"
#include "model/UpdateChecker.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/PreferenceWindowController.h"
#include "shell/UpdateAlert.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

const QString kHelpAction = QStringLiteral("Help_Action");
const QString kAction = QStringLiteral("action");

// Gives each action an object name so it can be found by name. An empty shortcut leaves the action
// without one.
QAction *addItem(QMenu *menu,
                 const QString &objectName,
                 const QString &title,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(title);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    return action;
}

// Edit commands go to the widget with the keyboard focus, when it has a slot of that name.
void sendToFocusWidget(const char *slot)
{
    // With no focused widget the command is dropped. invokeMethod returns false and nothing runs
    // when the widget has no slot of that name.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

} // namespace

ZVMainMenuController::ZVMainMenuController(AppDelegate *appDelegate,
                                           QMenuBar *menuBar,
                                           QObject *parent)
    : QObject(parent)
    , m_appDelegate(appDelegate)
{
    setupMainMenu(menuBar);
}

void ZVMainMenuController::setupMainMenu(QMenuBar *menuBar)
{
    // Without a menu bar nothing is built, and every menu-item accessor stays null.
    if (!menuBar)
        return;
    fillApplicationMenu(menuBar->addMenu(ComUtil::appDisplayName()));
    QMenu *file = menuBar->addMenu(qtTrId("MenuBar.File"));
    QAction *close = addItem(file,
                             QStringLiteral("closeWindowMenuItem"),
                             qtTrId("MenuBar.File.CloseWindow"),
                             QKeySequence::Close);
    // Closing goes through the main window's own close handling. With no main window the shortcut
    // does nothing.
    connect(close, &QAction::triggered, this, [this] {
        if (MainWindowController *window = currentMainWindow())
            window->close();
    });
    fillEditMenu(menuBar->addMenu(qtTrId("MenuBar.Edit")));
    fillWindowMenu(menuBar->addMenu(qtTrId("MenuBar.Window")));
    fillHelpMenu(menuBar->addMenu(qtTrId("MenuBar.Help")));

    // fillHelpMenu creates the support item with its title's placeholder unfilled; the application
    // name is filled in only here, once that menu exists.
    if (m_supportWebsiteMenuItem)
        m_supportWebsiteMenuItem->setText(
                qtTrId("MenuBar.SupportSite").arg(ComUtil::appDisplayName()));
    // The separator and the rating item are built and wired but stay hidden. The help menu then
    // shows support, a separator, then contact, feedback and more tools.
    if (m_helpSepMenuItem)
        m_helpSepMenuItem->setVisible(false);
    if (m_ratingMenuItem)
        m_ratingMenuItem->setVisible(false);
}

void ZVMainMenuController::fillApplicationMenu(QMenu *menu)
{
    connect(addItem(menu,
                    QStringLiteral("aboutMenuItem"),
                    qtTrId("MenuBar.About").arg(ComUtil::appDisplayName())),
            &QAction::triggered,
            this,
            &ZVMainMenuController::showAbout);
    menu->addSeparator();
    connect(addItem(menu,
                    QStringLiteral("preferencesMenuItem"),
                    qtTrId("MenuBar.Preferences"),
                    QKeySequence(QStringLiteral("Ctrl+,"))),
            &QAction::triggered,
            this,
            &ZVMainMenuController::openPreferenceWindow);
    // Kept in a member so the check-update item can be reached through checkUpdateMenuItem.
    m_checkUpdateMenuItem
            = addItem(menu, QStringLiteral("checkUpdateMenuItem"), qtTrId("MenuBar.CheckUpdate"));
    connect(m_checkUpdateMenuItem, &QAction::triggered, this, &ZVMainMenuController::checkUpdate);
    menu->addSeparator();
    // Quitting asks nothing; the delegate's clean-up ends whatever still runs.
    QAction *quit = addItem(menu,
                            QStringLiteral("quitMenuItem"),
                            qtTrId("MenuBar.Quit").arg(ComUtil::appDisplayName()),
                            QKeySequence::Quit);
    // exit(0) leaves the event loop directly, without closing the windows first.
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
}

void ZVMainMenuController::fillEditMenu(QMenu *menu)
{
    struct Command
    {
        const char *name;
        const char *key;
        QKeySequence::StandardKey shortcut;
        const char *slot;
    };
    // A static table of object name, translation key, standard shortcut and the slot name sent to
    // the focused widget, in menu order.
    static const Command commands[] = {
            {"undoMenuItem", "MenuBar.Edit.Undo", QKeySequence::Undo, "undo"},
            {"redoMenuItem", "MenuBar.Edit.Redo", QKeySequence::Redo, "redo"},
            {"cutMenuItem", "MenuBar.Edit.Cut", QKeySequence::Cut, "cut"},
            {"copyMenuItem", "MenuBar.Edit.Copy", QKeySequence::Copy, "copy"},
            {"pasteMenuItem", "MenuBar.Edit.Paste", QKeySequence::Paste, "paste"},
            {"selectAllMenuItem", "MenuBar.Edit.SelectAll", QKeySequence::SelectAll, "selectAll"},
    };
    for (const Command &command : commands) {
        // A separator goes in before Cut, which splits undo and redo from the clipboard commands.
        if (command.shortcut == QKeySequence::Cut)
            menu->addSeparator();
        QAction *action = addItem(
                menu, QString::fromLatin1(command.name), qtTrId(command.key), command.shortcut);
        // The focused widget takes these keys itself; the menu shows them for reference.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The slot name points into the static table, so the lambda can keep the bare pointer for
        // the life of the program.
        const char *slot = command.slot;
        connect(action, &QAction::triggered, this, [slot] { sendToFocusWidget(slot); });
    }
}

void ZVMainMenuController::fillWindowMenu(QMenu *menu)
{
    connect(addItem(menu,
                    QStringLiteral("minimizeMenuItem"),
                    qtTrId("MenuBar.Window.Minimize"),
                    QKeySequence(QStringLiteral("Ctrl+M"))),
            &QAction::triggered,
            this,
            [this] {
                if (MainWindowController *window = currentMainWindow())
                    window->showMinimized();
            });
    connect(addItem(menu, QStringLiteral("zoomMenuItem"), qtTrId("MenuBar.Window.Zoom")),
            &QAction::triggered,
            this,
            [this] {
                // Zoom toggles: a maximised window returns to its normal size, and any other
                // window is maximised.
                if (MainWindowController *window = currentMainWindow())
                    window->isMaximized() ? window->showNormal() : window->showMaximized();
            });
    menu->addSeparator();
    connect(addItem(menu, QStringLiteral("mainWindowMenuItem"), qtTrId("Menu.Title.Window.Main")),
            &QAction::triggered,
            this,
            [this] {
                // showNormal runs first, so a minimised or maximised window comes back at its
                // normal size before it is raised and given focus.
                if (MainWindowController *window = currentMainWindow()) {
                    window->showNormal();
                    window->raise();
                    window->activateWindow();
                }
            });
}

void ZVMainMenuController::fillHelpMenu(QMenu *menu)
{
    // Kept in guarded members so setupMainMenu can fill in the title's application name and hide
    // the rating part after this returns.
    m_supportWebsiteMenuItem = addItem(menu,
                                       QStringLiteral("supportWebsiteMenuItem"),
                                       qtTrId("MenuBar.SupportSite"),
                                       QKeySequence::HelpContents);
    connect(m_supportWebsiteMenuItem,
            &QAction::triggered,
            this,
            &ZVMainMenuController::showAppHelpSite);
    m_helpSepMenuItem = menu->addSeparator();
    m_ratingMenuItem = addItem(menu, QStringLiteral("ratingMenuItem"), qtTrId("MenuBar.Rating"));
    connect(m_ratingMenuItem, &QAction::triggered, this, &ZVMainMenuController::rating);
    menu->addSeparator();
    connect(addItem(menu, QStringLiteral("contactUsMenuItem"), qtTrId("MenuBar.ContactUs")),
            &QAction::triggered,
            this,
            &ZVMainMenuController::contactUs);
    connect(addItem(menu, QStringLiteral("feedbackMenuItem"), qtTrId("MenuBar.Feedback")),
            &QAction::triggered,
            this,
            &ZVMainMenuController::sendFeedback);
    connect(addItem(menu, QStringLiteral("moreToolsMenuItem"), qtTrId("MenuBar.MoreTools")),
            &QAction::triggered,
            this,
            &ZVMainMenuController::moreTools);
}

MainWindowController *ZVMainMenuController::currentMainWindow() const
{
    // The delegate is held in a QPointer, so a destroyed delegate yields null instead of a
    // dangling pointer.
    return m_appDelegate ? m_appDelegate->mainWindowController() : nullptr;
}

void ZVMainMenuController::openPreferenceWindow()
{
    // Preferences are shown for the main window. Without one the item does nothing.
    if (MainWindowController *window = currentMainWindow())
        PreferenceWindowController::showPreferences(window);
}

void ZVMainMenuController::showAppHelpSite()
{
    trackEventAndOpenURL(
            {{kAction, QStringLiteral("helpShowWebsite")}}, kHelpAction, &ComUtil::helpSiteURL);
}

void ZVMainMenuController::rating()
{
    // Unlike the page items, rating opens no address: it records the event and asks for a review.
    ComUtil::trackEvent(kHelpAction, {{kAction, QStringLiteral("helpRating")}});
    ComUtil::requestAppReview();
}

void ZVMainMenuController::contactUs()
{
    trackEventAndOpenURL(
            {{kAction, QStringLiteral("helpContactUs")}}, kHelpAction, &ComUtil::contactPageURL);
}

void ZVMainMenuController::moreTools()
{
    // Recorded under its own event name and property key, not the help event that the other help
    // items use.
    trackEventAndOpenURL({{QStringLiteral("showAction"), QStringLiteral("moreTools")}},
                         QStringLiteral("Ad_Action"),
                         &ComUtil::websiteURL);
}

void ZVMainMenuController::checkUpdate()
{
    ComUtil::trackEvent(QStringLiteral("Update_Action"),
                        {{kAction, QStringLiteral("checkUpdate")}});
    // The checker answers later. The guarded pointer lets a reply that arrives after this
    // controller is gone still show its result, with no parent.
    QPointer<ZVMainMenuController> self(this);
    UpdateChecker::shared().requestLatestVersion(
            [self](bool success, const std::optional<QString> &text) {
                UpdateAlert::showManualUpdateResult(
                        success, text, self ? self->currentMainWindow() : nullptr);
            });
}

void ZVMainMenuController::sendFeedback()
{
    // Uses the main view's feedback when a main window exists, and sendFeedbackMail otherwise.
    if (MainWindowController *window = currentMainWindow())
        window->mainViewController()->feedback();
    else
        ComUtil::sendFeedbackMail();
}

void ZVMainMenuController::showAbout()
{
    // The title is the display name and the version separated by a space. The alert has no parent
    // when no main window exists.
    showAlert(ComUtil::appDisplayName() + QLatin1Char(' ') + ComUtil::appVersion(),
              qtTrId("MenuBar.About.Text"),
              QStringLiteral("OK"),
              std::nullopt,
              {},
              AlertStyle::Informational,
              currentMainWindow());
}

void ZVMainMenuController::trackEventAndOpenURL(const QMap<QString, QString> &properties,
                                                const QString &event,
                                                const std::function<QString()> &address)
{
    // The event is recorded before the address is even built, so it counts whether or not a page
    // opens.
    ComUtil::trackEvent(event, properties);
    const QUrl url(address(), QUrl::StrictMode);
    // With a main window, the URL goes to the main view unchecked. Only the fallback checks
    // validity and scheme before opening.
    if (MainWindowController *window = currentMainWindow())
        window->mainViewController()->openPage(url);
    else if (url.isValid() && !url.scheme().isEmpty())
        ComUtil::openURL(url);
}
