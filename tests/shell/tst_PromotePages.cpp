/*
 * Tests the promotion pages: the toolbox list, the recorder page and the rating prompt. Each test
 * checks what a button hands to a recording launcher and which usage events reach a log.
 * initTestCase installs the launcher and an https store address once. init empties the
 * applications folder, clears the launcher's lists and opens a fresh event log before every test,
 * and cleanup closes the log and clears the disabled-event list. A companion counts as installed
 * when install has written its desktop entry, and then the button launches that entry instead of
 * opening the store.
 */
#include "support/RecordingLauncher.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "shell/RecordVideoViewController.h"
#include "shell/ToolboxTableCellView.h"
#include "shell/ToolboxViewController.h"
#include "shell/ZVPromoteManager.h"
#include "shell/ZVRatingVC.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QUrlQuery>

class tst_PromotePages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // The user's applications folder, where install writes entries. initTestCase checks that it
    // lies under the home folder because init deletes it recursively before each test.
    QString m_applications;
    // Receives every URL open and app launch the pages make once initTestCase passes it to
    // ComUtil::setAppLauncher. Tests read its opened and launched lists.
    zvtest::RecordingLauncher m_launcher;
    // Optional so that init can open a new log on the same file for each test and cleanup can
    // close it with reset.
    std::optional<zvtest::UsageEventLog> m_log;

    // Installs a desktop entry under an id; returns its path.
    QString install(const QString &entryId)
    {
        // Builds folder/entryId.desktop, the same path the launch comparisons rebuild and make
        // absolute.
        const QString path
                = m_applications + QLatin1Char('/') + entryId + QStringLiteral(".desktop");
        QFile entry(path);
        // If the write fails, no file exists but the path is still returned, so the page would
        // open the store instead.
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=Companion\nExec=true\n");
        return path;
    }

    static void click(FlatButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Must run before any page exists so that every click in the tests reaches the recording
        // launcher.
        ComUtil::setAppLauncher(&m_launcher);
        ZVDefaults::writeValue(QStringLiteral("https://store.example.org"),
                               SettingsKey::StoreAddress);
        m_applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QVERIFY(m_applications.startsWith(QDir::homePath()));
    }

    void init()
    {
        // Removes entries left by an earlier data row, so each test starts with nothing installed.
        QDir(m_applications).removeRecursively();
        QVERIFY(QDir().mkpath(m_applications));
        m_launcher.opened.clear();
        m_launcher.launched.clear();
        // emplace destroys the previous log before opening a new one on events.jsonl.
        m_log.emplace(m_work.filePath(QStringLiteral("events.jsonl")));
    }

    void cleanup()
    {
        m_log.reset();
        // Tests add names to this shared list. Clearing it keeps a disabled event from leaking
        // into later tests.
        ComUtil::disabledAnalyticsEvents().clear();
    }

    void toolboxShowsTheListInOrder()
    {
        ToolboxViewController page;
        page.resize(800, 600);
        const QList<PromoteContent> &contents = ZVPromoteManager::shared().promoteContents();
        // The manager lists eight entries, and the table shows one 120-pixel row per entry in the
        // same order.
        QCOMPARE(contents.size(), 8);
        QCOMPARE(page.toolboxTable()->model()->rowCount(), 8);
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(page.toolboxTable()->rowHeight(row), 120);
            ToolboxTableCellView *cell = page.cellView(row);
            QVERIFY(cell);
            QCOMPARE(cell->titleLabel()->text(), contents.at(row).title);
            QCOMPARE(cell->descriptionLabel()->text(), contents.at(row).description);
            QCOMPARE(cell->titleLabel()->textFormat(), Qt::PlainText);
            QVERIFY(!cell->imgView()->pixmap().isNull());
            // An entry without a text would show its key.
            QVERIFY(!contents.at(row).title.startsWith(QLatin1String("Promote.")));

            const QUrl store(contents.at(row).url);
            QCOMPARE(store.scheme(), QStringLiteral("https"));
            const QUrlQuery query(store);
            // Each store link carries ct=convert_toolbox, mt=12 and a non-empty pt.
            QCOMPARE(query.queryItemValue(QStringLiteral("ct")), QStringLiteral("convert_toolbox"));
            QCOMPARE(query.queryItemValue(QStringLiteral("mt")), QStringLiteral("12"));
            QVERIFY(!query.queryItemValue(QStringLiteral("pt")).isEmpty());
        }
        // cellView returns null past the last row, here row 8.
        QVERIFY(!page.cellView(8));
        // The first entry has two bundle ids, which the button test's data rows index as 0 and 1.
        QCOMPARE(contents.first().bundleID.size(), 2);
    }

    void toolboxButtonStartsTheInstalledAppElseOpensTheStore_data()
    {
        QTest::addColumn<QList<int>>("installed"); // indexes into the first entry's ids
        QTest::addColumn<int>("launchedIndex");    // -1: the store page opens
        // With none installed the store opens. With only id 1 installed, id 1 launches. With both
        // installed, id 0 launches, so an earlier id is preferred.
        QTest::newRow("none") << QList<int>{} << -1;
        QTest::newRow("second only") << QList<int>{1} << 1;
        QTest::newRow("both") << QList<int>{0, 1} << 0;
    }

    void toolboxButtonStartsTheInstalledAppElseOpensTheStore()
    {
        QFETCH(QList<int>, installed);
        QFETCH(int, launchedIndex);
        const PromoteContent &first = ZVPromoteManager::shared().promoteContents().first();
        QStringList paths;
        for (int index : installed)
            paths.append(install(first.bundleID.at(index)));

        ToolboxViewController page;
        page.resize(800, 600);
        page.show();
        // Waits until the page is exposed so that the simulated click lands on a shown button.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        click(page.cellView(0)->clickBtn());
        if (launchedIndex < 0) {
            // Opening the store logs ToolBox_OpenStore, while a launch logs nothing (checked
            // below).
            QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl(first.url)});
            QVERIFY(m_launcher.launched.isEmpty());
            QCOMPARE(m_log->summary(), QStringList{"ToolBox_OpenStore"});
        } else {
            QCOMPARE(m_launcher.launched,
                     QStringList{QFileInfo(m_applications + QLatin1Char('/')
                                           + first.bundleID.at(launchedIndex)
                                           + QStringLiteral(".desktop"))
                                         .absoluteFilePath()});
            QVERIFY(m_launcher.opened.isEmpty());
            QVERIFY(m_log->events().isEmpty());
        }
    }

    void disabledStoreEventStillOpensTheStore()
    {
        // Disabling the event stops it from being logged but still lets the store open.
        ComUtil::disabledAnalyticsEvents() << QStringLiteral("ToolBox_OpenStore");
        ToolboxTableCellView cell;
        // Row 3's app is not installed, since init emptied the folder, so the click opens the
        // store.
        cell.setPromoteContent(ZVPromoteManager::shared().promoteContents().at(3));
        cell.clickBtnAction();
        QCOMPARE(m_launcher.opened.size(), 1);
        QVERIFY(m_log->events().isEmpty());

        // An empty row does nothing.
        cell.setPromoteContent(std::nullopt);
        cell.clickBtnAction();
        // Still 1: the empty row opened nothing more.
        QCOMPARE(m_launcher.opened.size(), 1);
    }

    void recorderPage()
    {
        RecordVideoViewController page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // The recorder is not installed yet, so the click opens the store.
        click(page.downloadBtn());
        QCOMPARE(m_launcher.opened.size(), 1);
        const QUrl store = m_launcher.opened.first();
        // The link is the store address, /app/id, the recorder's store id and then a query.
        QVERIFY(store.toString().startsWith("https://store.example.org/app/id"
                                            + ServiceSettings::recorderStoreId() + "?"));
        // The recorder link uses ct=converter, unlike the toolbox rows.
        QCOMPARE(QUrlQuery(store).queryItemValue(QStringLiteral("ct")),
                 QStringLiteral("converter"));
        QCOMPARE(QUrlQuery(store).queryItemValue(QStringLiteral("mt")), QStringLiteral("12"));
        QCOMPARE(m_log->summary(), QStringList{"Recommend_Recorder"});

        // A store address that is not https opens nothing and records nothing.
        ZVDefaults::writeValue(QStringLiteral("http://store.example.org"),
                               SettingsKey::StoreAddress);
        click(page.downloadBtn());
        // The https address is restored before the checks, so a failing check cannot leave http
        // behind for later tests.
        ZVDefaults::writeValue(QStringLiteral("https://store.example.org"),
                               SettingsKey::StoreAddress);
        QCOMPARE(m_launcher.opened.size(), 1);
        QCOMPARE(m_log->events().size(), 1);

        // Once the entry exists, the click launches it. The opened count and the event count stay
        // at 1.
        const QString entry = install(ServiceSettings::recorderEntryId());
        click(page.downloadBtn());
        QCOMPARE(m_launcher.launched, QStringList{QFileInfo(entry).absoluteFilePath()});
        QCOMPARE(m_launcher.opened.size(), 1);
        QCOMPARE(m_log->events().size(), 1);
    }

    // Nothing opens the store page or starts the application: the page says what could not be
    // opened.
    void failedOpeningSaysSoOnThePage_data()
    {
        QTest::addColumn<bool>("toolbox");
        QTest::addColumn<bool>("installed");
        QTest::newRow("toolbox store page") << true << false;
        QTest::newRow("toolbox application") << true << true;
        QTest::newRow("recorder store page") << false << false;
        QTest::newRow("recorder application") << false << true;
    }
    void failedOpeningSaysSoOnThePage()
    {
        QFETCH(bool, toolbox);
        QFETCH(bool, installed);
        // With succeeds false the launcher reports failure. The scope guard restores it on every
        // exit, including an early return from a failed check.
        m_launcher.succeeds = false;
        const auto opens = qScopeGuard([this] { m_launcher.succeeds = true; });
        ToolboxViewController toolboxPage;
        RecordVideoViewController recorderPage;
        // Both pages are built, but only the chosen one is shown and clicked.
        QWidget *page = toolbox ? static_cast<QWidget *>(&toolboxPage) : &recorderPage;
        page->resize(800, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));

        const PromoteContent &first = ZVPromoteManager::shared().promoteContents().first();
        // The entry is installed after the page is built, so the page decides between launching
        // and opening at click time.
        if (installed)
            install(toolbox ? first.bundleID.first() : ServiceSettings::recorderEntryId());
        click(toolbox ? toolboxPage.cellView(0)->clickBtn() : recorderPage.downloadBtn());
        // Exactly one attempt is made even though it fails.
        QCOMPARE(m_launcher.launched.size() + m_launcher.opened.size(), 1);
        // The message names the entry's title for the toolbox and the translated recorder title
        // otherwise.
        const QString app = toolbox ? first.title : qtTrId("Promote.Title.Recorder");
        const QString expected
                = installed ? qtTrId("HUDMsg.OpenAppFailed").arg(app)
                            : qtTrId("HUDMsg.OpenPageFailed")
                                      .arg(m_launcher.opened.first().toDisplayString());
        // Polls the page's HUD texts for up to 30 seconds until exactly this one message shows.
        QTRY_COMPARE_WITH_TIMEOUT(zvtest::hudTexts(page), QStringList{expected}, 30000);
        QVERIFY(expected.contains(installed ? app : QStringLiteral("https://store.example.org")));
    }

    void recorderDescriptionWrapsAndShowsEveryLine_data()
    {
        QTest::addColumn<QSize>("pageSize");
        // The same checks run at two page sizes.
        QTest::newRow("page of the default window") << QSize(880, 640);
        QTest::newRow("page of the smallest window") << QSize(760, 560);
    }
    void recorderDescriptionWrapsAndShowsEveryLine()
    {
        QFETCH(QSize, pageSize);
        RecordVideoViewController page;
        page.resize(pageSize);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *description = page.findChild<QLabel *>(QStringLiteral("recorderDescription"));
        QVERIFY(description);
        const int lineHeight = description->fontMetrics().lineSpacing();
        // needed is the height the label's text takes at its current width. More than one line
        // spacing means it wrapped.
        const int needed = description->heightForWidth(description->width());
        // Wraps to more than one line, and the label is tall enough for every one of them.
        QVERIFY2(needed > lineHeight, qPrintable(QString::number(needed)));
        QVERIFY2(description->height() >= needed,
                 qPrintable(QStringLiteral("%1 high for %2 of text at width %3")
                                    .arg(description->height())
                                    .arg(needed)
                                    .arg(description->width())));
        // The label is at most 520 wide and lies wholly inside the page.
        QVERIFY(description->width() <= 520);
        QVERIFY(page.rect().contains(description->geometry()));
    }

    void ratingPrompt()
    {
        // Clears RatingWithLike so each prompt starts with the setting unset.
        ZVDefaults::writeValue(std::nullopt, SettingsKey::RatingWithLike);
        {
            ZVRatingVC prompt;
            prompt.show();
            QVERIFY(QTest::qWaitForWindowExposed(&prompt));
            // The feedback button hides the prompt, sets ratingWithLike and opens a feedback mail
            // URL.
            click(prompt.feedbackBtn());
            QVERIFY(!prompt.isVisible());
            QVERIFY(ZVSettings::ratingWithLike());
            QCOMPARE(m_launcher.opened,
                     QList<QUrl>{ComUtil::feedbackMailURL("Feedback of Zorvane")});
        }
        ZVDefaults::writeValue(std::nullopt, SettingsKey::RatingWithLike);
        {
            // Placed inside another window, it leaves that window open.
            QWidget host;
            // host owns the prompt and deletes it when the block ends.
            auto *prompt = new ZVRatingVC(&host);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            click(prompt->ratingBtn());
            QVERIFY(host.isVisible());
            QVERIFY(ZVSettings::ratingWithLike());
            QCOMPARE(m_launcher.opened.last(), ComUtil::appReviewURL());
            // The review URL's query holds only action=write-review.
            QCOMPARE(QUrlQuery(ComUtil::appReviewURL()).queryItems(),
                     (QList<QPair<QString, QString>>{{"action", "write-review"}}));
        }
        // Each button logged one Rating_Action event with its action, in click order.
        QCOMPARE(m_log->summary(),
                 QStringList({"Rating_Action:action=ratingFeedback",
                              "Rating_Action:action=ratingLike"}));
    }
};

ZV_TEST_MAIN(tst_PromotePages)
#include "tst_PromotePages.moc"
