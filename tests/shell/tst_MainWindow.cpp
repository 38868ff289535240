#include "support/TestMain.h"

#include "screens/ConvertVideoViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void launchShowsTheTitledWindowAndClosingQuits()
    {
        AppDelegate::configureApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(ZV_APP_VERSION));
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        MainWindowController *window = delegate.mainWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Zorvane"));
        QVERIFY(window->width() >= 960 && window->height() >= 640);

        // The convert-video page is the first page and reports to the main screen.
        MainViewController *main = window->mainViewController();
        auto *convertVideo = qobject_cast<ConvertVideoViewController *>(main->page(0));
        QVERIFY(convertVideo);
        QCOMPARE(main->taskScreen(ZVTaskType::ConvertVideo), convertVideo);
        QCOMPARE(convertVideo->globalTaskDelegate(), main);

        // Closing the last window ends the application.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
        window->close();
        QVERIFY(!window->isVisible());
    }
};

ZV_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
