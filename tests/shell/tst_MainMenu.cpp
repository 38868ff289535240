/*
 * Tests the main menu bar that ZVMainMenuController builds over an AppDelegate's main window: its
 * layout, the items that open a web page or a mail and record a usage event, the message shown
 * when nothing opens them, the outcomes of the update check, and the window items. initTestCase
 * points the website, store and API addresses at fixed hosts and a loopback HTTP server, and
 * installs a recording launcher as the app launcher, so the tests read which URLs were asked for
 * instead of opening them. init gives each test a fresh event log, delegate, window and menu
 * controller. cleanup drops them and empties the disabled analytics events, which are shared
 * across tests.
 */
#include "support/ActiveWindow.h"
#include "support/AlertAnswerer.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainWindowRows.h"
#include "support/RecordingLauncher.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/UpdateChecker.h"
#include "model/ZVDefaults.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindowController.h"
#include "shell/PreferenceWindowController.h"
#include "shell/ZVMainMenuController.h"

#include <QAction>
#include <QMenuBar>
#include <QScopeGuard>
#include <QUrlQuery>

class tst_MainMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Keeps each URL it is asked to open in opened; succeeds chooses whether the open reports
    // success, which the failure test turns off.
    zvtest::RecordingLauncher m_launcher;
    // Stands in for the API server; each update test sets the status and body it replies with.
    zvtest::LoopbackHttpServer m_server;
    // Optional so that init can emplace a new log file per test and cleanup can close it.
    std::optional<zvtest::UsageEventLog> m_log;
    std::unique_ptr<AppDelegate> m_delegate;
    // Created in init over the window's menu bar, with the delegate passed as its last argument;
    // it is only set again by the next init.
    ZVMainMenuController *m_menu = nullptr;

    // Finds an action by object name anywhere under the menu bar, so data rows can name items such
    // as "contactUsMenuItem" instead of holding controller pointers.
    QAction *item(const QString &name) const
    {
        return m_delegate->mainWindowController()->menuBar()->findChild<QAction *>(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(m_server.listen());
        ComUtil::setAppLauncher(&m_launcher);
        // The store address sets the base of the rating row's expected URL below.
        ZVDefaults::writeValue(QStringLiteral("https://www.example.org"),
                               SettingsKey::WebsiteAddress);
        ZVDefaults::writeValue(QStringLiteral("https://store.example.org"),
                               SettingsKey::StoreAddress);
        // API requests, including the update check, go to the loopback server unless a test
        // rewrites this key.
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ApiServerAddress);
        // The display name is both the first menu's title and the name inside the support site
        // item's text.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    }

    void init()
    {
        m_launcher.opened.clear();
        m_log.emplace(m_work.filePath(QStringLiteral("events.jsonl")));
        m_delegate = std::make_unique<AppDelegate>();
        auto *window = new MainWindowController(m_delegate.get());
        m_menu = new ZVMainMenuController(m_delegate.get(), window->menuBar(), m_delegate.get());
    }

    // Resetting the delegate ends the window session; clearing the disabled events undoes
    // disabledEventStillOpensThePage for the tests that follow.
    void cleanup()
    {
        m_delegate.reset();
        m_log.reset();
        ComUtil::disabledAnalyticsEvents().clear();
    }

    void menuBarLayout()
    {
        QStringList menus;
        for (QAction *menu : m_delegate->mainWindowController()->menuBar()->actions())
            menus.append(menu->text());
        // The first menu is titled with the display name, and the rest come from the translation
        // ids, in this order.
        QCOMPARE(menus,
                 QStringList({QStringLiteral("Zorvane"),
                              qtTrId("MenuBar.File"),
                              qtTrId("MenuBar.Edit"),
                              qtTrId("MenuBar.Window"),
                              qtTrId("MenuBar.Help")}));
        QCOMPARE(m_menu->supportWebsiteMenuItem()->text(),
                 qtTrId("MenuBar.SupportSite").arg(QStringLiteral("Zorvane")));
        QVERIFY(m_menu->supportWebsiteMenuItem()->text().contains(QStringLiteral("Zorvane")));
        // The help separator and the rating item exist but are hidden, while Check for Updates is
        // shown.
        QVERIFY(m_menu->helpSepMenuItem()->isSeparator());
        QVERIFY(!m_menu->helpSepMenuItem()->isVisible());
        QVERIFY(!m_menu->ratingMenuItem()->isVisible());
        QVERIFY(m_menu->checkUpdateMenuItem()->isVisible());
    }

    // Each row gives an item's object name, the one URL the launcher must receive, and the single
    // summary line the log must then hold; an empty event means the item records nothing, as the
    // feedback row shows.
    void pageItemsRecordTheirEventAndOpenTheirPage_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QUrl>("page");
        QTest::addColumn<QString>("event");
        QTest::newRow("support site") << "supportWebsiteMenuItem" << QUrl(ComUtil::helpSiteURL())
                                      << "Help_Action:action=helpShowWebsite";
        QTest::newRow("contact") << "contactUsMenuItem" << QUrl(ComUtil::contactPageURL())
                                 << "Help_Action:action=helpContactUs";
        QTest::newRow("more tools") << "moreToolsMenuItem" << QUrl(ComUtil::websiteURL())
                                    << "Ad_Action:showAction=moreTools";
        // The store host written in initTestCase plus the app store id, with the review action as
        // its query.
        QTest::newRow("rating") << "ratingMenuItem"
                                << QUrl("https://store.example.org/app/id"
                                        + ServiceSettings::appStoreId() + "?action=write-review")
                                << "Help_Action:action=helpRating";
        QTest::newRow("feedback") << "feedbackMenuItem"
                                  << ComUtil::feedbackMailURL("Feedback of Zorvane") << "";
    }

    void pageItemsRecordTheirEventAndOpenTheirPage()
    {
        QFETCH(QString, itemName);
        QFETCH(QUrl, page);
        QFETCH(QString, event);
        item(itemName)->trigger();
        QCOMPARE(m_launcher.opened, QList<QUrl>{page});
        QCOMPARE(m_log->summary(), event.isEmpty() ? QStringList() : QStringList{event});
        // For a mailto URL the path is the address, so the feedback mail must go to the support
        // address.
        if (page.scheme() == QLatin1String("mailto"))
            QCOMPARE(page.path(), ServiceSettings::supportEmail());
    }

    // When nothing opens the support page or the feedback mail, the footer's buttons and the
    // menu's items say so on the main screen, naming the page or the address; when it opens,
    // nothing is said.
    void contactAndFeedbackSayWhenNothingOpensThem_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 640), QSize(1280, 800)}) {
            for (const char *control :
                 {"footer contact", "footer feedback", "menu contact", "menu feedback"})
                QTest::addRow("%s %dx%d", control, size.width(), size.height())
                        << QString::fromLatin1(control) << size;
        }
    }

    void contactAndFeedbackSayWhenNothingOpensThem()
    {
        QFETCH(QString, control);
        QFETCH(QSize, size);
        // Both guards run on every exit, also when a QVERIFY returns early, so a failing row
        // cannot leave the launcher failing or tasks loaded for the next row.
        const auto opens = qScopeGuard([this] { m_launcher.succeeds = true; });
        const auto clear = qScopeGuard(zvtest::clearAllTasks);
        // Three ready rows make the page show a list, and the footer buttons are checked to be
        // visible before they are clicked.
        ZVConverterManager::shared().tasks(ZVTaskType::ConvertVideo)
                = zvtest::readyTasks(ZVTaskType::ConvertVideo, 3);
        MainWindowController *window = m_delegate->mainWindowController();
        QVERIFY(zvtest::showActive(*window, size));
        MainViewController *main = window->mainViewController();
        TaskViewController *screen = zvtest::showRows(main, ZVTaskType::ConvertVideo);
        QVERIFY(screen);
        QTRY_VERIFY(screen->rowView(0) && screen->rowView(0)->isVisible());

        const bool mail = control.endsWith(QLatin1String("feedback"));
        const auto use = [&] {
            if (control.startsWith(QLatin1String("footer"))) {
                FlatButton *button = mail ? main->feedbackBtn() : main->contactBtn();
                QVERIFY(button->isVisible());
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                item(mail ? QStringLiteral("feedbackMenuItem")
                          : QStringLiteral("contactUsMenuItem"))
                        ->trigger();
            }
        };
        ZV_STEP(use());
        QCOMPARE(m_launcher.opened.size(), 1);
        // Handles events posted by the open, so a message it might have queued would show up
        // before the check that there is none.
        QCoreApplication::processEvents();
        QVERIFY(zvtest::hudTexts(main).isEmpty());

        m_launcher.succeeds = false;
        ZV_STEP(use());
        QCOMPARE(m_launcher.opened.size(), 2);
        const QUrl asked = m_launcher.opened.last();
        QCOMPARE(asked.scheme(), mail ? QStringLiteral("mailto") : QStringLiteral("https"));
        // A failed mail names the support address rather than the whole mailto URL; a failed page
        // names the display form of the URL that was asked for.
        const QString named = mail ? ServiceSettings::supportEmail() : asked.toDisplayString();
        const QString expected
                = qtTrId(mail ? "HUDMsg.OpenMailFailed" : "HUDMsg.OpenPageFailed").arg(named);
        // Checks that the translated text keeps the name, so the comparison below also proves the
        // page or address is named.
        QVERIFY(expected.contains(named));
        QTRY_COMPARE_WITH_TIMEOUT(zvtest::hudTexts(main), QStringList{expected}, 10000);
    }

    void disabledEventStillOpensThePage()
    {
        // Help_Action is the event the contact item records, so disabling it must stop the log
        // line and still open the page.
        ComUtil::disabledAnalyticsEvents() << QStringLiteral("Help_Action");
        m_menu->contactUs();
        QCOMPARE(m_launcher.opened.size(), 1);
        QVERIFY(m_log->events().isEmpty());
    }

    // Code 0 counts as a newer version and opens the download page without an alert, code 1 gives
    // the "already latest" alert, and the offline row sends the request to a local address where
    // it is expected to fail.
    void checkForUpdatesShowsTheResult_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("alert"); // empty: the download page opens instead
        QTest::newRow("newer, no version") << QByteArray(R"({"code": 0})") << true << "";
        QTest::newRow("latest") << QByteArray(R"({"code": 1})") << true
                                << qtTrId("CheckUpdate.Msg.AlreadyLatest");
        QTest::newRow("offline") << QByteArray() << false << qtTrId("CheckUpdate.Msg.NetworkError");
    }

    void checkForUpdatesShowsTheResult()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, online);
        QFETCH(QString, alert);
        m_server.setReply(200, reply);
        if (!online)
            ZVDefaults::writeValue(QStringLiteral("http://127.0.0.1:9"),
                                   SettingsKey::ApiServerAddress);
        // Answers each alert that shows up and keeps its text and button titles for the checks
        // below.
        zvtest::AlertAnswerer answerer(0);
        m_menu->checkUpdateMenuItem()->trigger();
        if (alert.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(
                    m_launcher.opened, QList<QUrl>{QUrl(UpdateChecker::downloadPageURL())}, 60000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(answerer.texts, QStringList{alert}, 60000);
            QCOMPARE(answerer.buttonTitles.first(), QStringList{QStringLiteral("OK")});
            QVERIFY(m_launcher.opened.isEmpty());
        }
        // Every outcome records the same single check event, whether the request failed or not.
        QCOMPARE(m_log->summary(), QStringList{"Update_Action:action=checkUpdate"});
        // Points the API back at the loopback server, since the offline row rewrote the address.
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ApiServerAddress);
    }

    void windowItems()
    {
        MainWindowController *window = m_delegate->mainWindowController();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        item(QStringLiteral("preferencesMenuItem"))->trigger();
        QVERIFY(PreferenceWindowController::instance());
        QTRY_VERIFY(PreferenceWindowController::instance()->isVisible());
        PreferenceWindowController::instance()->close();

        // Closing from the menu hides the main window.
        item(QStringLiteral("closeWindowMenuItem"))->trigger();
        QVERIFY(!window->isVisible());

        // Without a main window the items that need one do nothing.
        AppDelegate bare;
        ZVMainMenuController menu(&bare, nullptr);
        menu.openPreferenceWindow();
        QVERIFY(!PreferenceWindowController::instance()->isVisible());
    }
};

ZV_TEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
