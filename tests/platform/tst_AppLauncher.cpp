/*
 * Tests AppLauncher against fake openers: each case puts shell scripts into a temporary bin folder
 * that is the only PATH entry, so any opener the launcher runs is one of them. Each script appends
 * its name and arguments to a shared log and exits with a chosen status. outcomeOf runs one open
 * call, records whether it started, and waits for exactly one callback answer. The session bus
 * address points at a socket that does not exist, so revealing a file must fall back to xdg-open
 * on its folder. init clears bin and the log before every case, so no row sees another's scripts.
 */
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "platform/AppLauncher.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The real launcher with the desktop's openers replaced by scripts on PATH: what it tells its
// caller must be what the opener answered.
class tst_AppLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // PATH as it was before initTestCase replaced it; cleanupTestCase puts it back.
    QByteArray m_path;

    QString bin() const { return m_work.filePath(QStringLiteral("bin")); }
    QString callsLog() const { return m_work.filePath(QStringLiteral("calls.log")); }

    // An opener that notes its arguments and exits with the status given.
    void installOpener(const QString &name, int exitStatus)
    {
        QFile script(bin() + QLatin1Char('/') + name);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // For name "xdg-open" and status 3 the script runs echo xdg-open "$@" into the log, then
        // exit 3. The log line is therefore the opener's name followed by its arguments, and a
        // second call adds a second line.
        script.write("#!/bin/sh\necho " + name.toUtf8() + " \"$@\" >> \"" + callsLog().toUtf8()
                     + "\"\nexit " + QByteArray::number(exitStatus) + "\n");
        script.close();
        // Without ExeOwner the script could not be run as a command found on PATH.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner));
    }

    // Waits for the one outcome an opening tells; nothing when none came.
    static std::optional<bool> outcomeOf(const std::function<bool(AppLauncher::Outcome)> &open,
                                         bool *started)
    {
        // Shared ownership keeps the list alive if the callback fires after outcomeOf has
        // returned.
        auto told = std::make_shared<QList<bool>>();
        *started = open([told](bool opened) { told->append(opened); });
        // No answer within 30 seconds gives nullopt, which never equals an expected outcome. Even
        // rows where nothing starts expect one answer of false.
        if (!QTest::qWaitFor([told] { return !told->isEmpty(); }, 30000))
            return std::nullopt;
        // The extra 50 ms lets a duplicate answer arrive; two answers also give nullopt.
        QTest::qWait(50); // a second answer would be a fault
        if (told->size() != 1)
            return std::nullopt;
        return told->first();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // No session bus: no file manager answers on it.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + m_work.filePath(QStringLiteral("no-bus")).toUtf8());
        // The address is set before the first sessionBus call, so connecting to the missing socket
        // fails.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        m_path = qgetenv("PATH");
        // Only the scripts installed by a test are found: no real opener ever runs.
        qputenv("PATH", bin().toUtf8());
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void init()
    {
        QDir(bin()).removeRecursively();
        QVERIFY(QDir().mkpath(bin()));
        QFile::remove(callsLog());
    }

    // Pages go to xdg-open, else gio; applications start through gio.
    void openingTellsWhatTheOpenerAnswered_data()
    {
        QTest::addColumn<bool>("launch");         // else a page is opened
        // Entries such as "gio=2" are split at '=' into script name and exit status.
        QTest::addColumn<QStringList>("openers"); // name=exit status
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("call");
        const QString page = QStringLiteral("https://store.example.org/app?id=1");
        const QString entry = QStringLiteral("gio launch /apps/companion.desktop");
        QTest::newRow("page, no opener installed")
                << false << QStringList() << false << false << QString();
        QTest::newRow("page, xdg-open opens")
                << false << QStringList{"xdg-open=0"} << true << true << "xdg-open " + page;
        QTest::newRow("page, xdg-open finds no browser")
                << false << QStringList{"xdg-open=3"} << true << false << "xdg-open " + page;
        // With only gio present, the page falls back to "gio open <url>", and gio's failure status
        // becomes the answer.
        QTest::newRow("page, gio alone fails")
                << false << QStringList{"gio=2"} << true << false << "gio open " + page;
        // Only the xdg-open line is expected, so gio must not run once xdg-open has succeeded.
        QTest::newRow("page, xdg-open before gio") << false << QStringList{"xdg-open=0", "gio=2"}
                                                   << true << true << "xdg-open " + page;
        QTest::newRow("application started")
                << true << QStringList{"gio=0"} << true << true << entry;
        QTest::newRow("application fails")
                << true << QStringList{"gio=1"} << true << false << entry;
        QTest::newRow("application, no gio")
                << true << QStringList() << false << false << QString();
    }
    void openingTellsWhatTheOpenerAnswered()
    {
        QFETCH(bool, launch);
        QFETCH(QStringList, openers);
        QFETCH(bool, started);
        QFETCH(bool, opened);
        QFETCH(QString, call);
        for (const QString &opener : openers)
            ZV_STEP(installOpener(opener.section(QLatin1Char('='), 0, 0),
                                  opener.section(QLatin1Char('='), 1).toInt()));
        AppLauncher launcher;
        bool wasStarted = false;
        const std::optional<bool> told = outcomeOf(
                [&](const AppLauncher::Outcome &outcome) {
                    if (launch)
                        return launcher.launch(
                                QStringLiteral("/apps/companion.desktop"), {}, outcome);
                    return launcher.openUrl(
                            QUrl(QStringLiteral("https://store.example.org/app?id=1")), outcome);
                },
                &wasStarted);
        QCOMPARE(wasStarted, started);
        QCOMPARE(told, std::optional<bool>(opened));
        // trimmed drops the newline that echo ends with; a row where nothing ran expects an empty
        // string.
        QCOMPARE(QString::fromUtf8(zvtest::fileContents(callsLog())).trimmed(), call);
    }

    // Without a file manager on the bus, showing a file opens its folder; the folder's opener
    // has the last word.
    void revealWithoutSessionBusOpensTheFolder_data()
    {
        QTest::addColumn<int>("exitStatus");
        QTest::newRow("opened") << 0;
        QTest::newRow("refused") << 4;
    }
    void revealWithoutSessionBusOpensTheFolder()
    {
        QFETCH(int, exitStatus);
        ZV_STEP(installOpener(QStringLiteral("xdg-open"), exitStatus));
        // The space in the folder name shows up as %20, because the expected argument is the fully
        // encoded file URL.
        const QString folder = m_work.filePath(QStringLiteral("out put"));
        QVERIFY(QDir().mkpath(folder));
        AppLauncher launcher;
        bool started = false;
        const std::optional<bool> told = outcomeOf(
                [&](const AppLauncher::Outcome &outcome) {
                    return launcher.revealFile(folder + QStringLiteral("/clip.mp4"), outcome);
                },
                &started);
        QVERIFY(started);
        // Exit status 0 must be told as opened; 4 must be told as not opened.
        QCOMPARE(told, std::optional<bool>(exitStatus == 0));
        QCOMPARE(QString::fromUtf8(zvtest::fileContents(callsLog())).trimmed(),
                 QStringLiteral("xdg-open ")
                         + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
    }
};

ZV_TEST_MAIN(tst_AppLauncher)
#include "tst_AppLauncher.moc"
