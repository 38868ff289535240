/*
 * Tests ZVSettings and ZVDefaults as stored through SettingsStore in a JSON file. The tests cover
 * fresh-install defaults, value kinds kept across a separate process, values of the wrong kind
 * reading as defaults, counts clamped to their ranges, damaged files kept aside as numbered
 * .broken copies, removal by writing nothing, writes reaching disk at once, and translated menu
 * titles. main starts this binary again as a child when ZV_SETTINGS_CHILD is set. Tests run in
 * declaration order, and some rely on what earlier ones left, or did not leave, in the store.
 */
#include "support/TestMain.h"

#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Runs this test binary again as a separate process that writes settings and exits, so that the
// reads below see only what reached the disk.
void writeInChildProcess(const QString &scenario)
{
    // The child inherits this environment plus ZV_SETTINGS_CHILD, which makes main run the named
    // scenario instead of the tests. It gets up to 120 s and must exit with code 0. Failures
    // return only from this helper.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_SETTINGS_CHILD"), scenario);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
}

int runChild(const QString &scenario)
{
    // Writes one value of each kind: an integer, a bool, an empty string, a string, a double, and
    // a map holding bytes. It also stores "3" as text straight through the store, bypassing the
    // typed setter.
    if (scenario == QLatin1String("kinds")) {
        ZVSettings::setDefaultMaximumRunningVideoTasks(4);
        ZVSettings::setKeepTimestamp(true);
        ZVSettings::setDefaultTargetFolder(QString());
        ZVSettings::setDefaultVideoFormat(QStringLiteral("MKV-2"));
        ZVDefaults::writeDouble(2.5, QStringLiteral("someDouble"));
        ZVDefaults::writeValue(QVariantMap{{QStringLiteral("/data/a"), QByteArray("\x01\x02")}},
                               SettingsKey::BookMarks);
        SettingsStore::shared().setValue(SettingsKey::DefaultMaximumRunningAudioTasks,
                                         QStringLiteral("3"));
    }
    // The process then ends through _Exit, which runs no destructors or exit handlers, so the
    // scenario's values reach the file only if each write was already flushed.
    if (scenario == QLatin1String("write after a broken file"))
        ZVSettings::setDefaultAudioFormat(QStringLiteral("FLAC-1"));
    // Leave without any clean-up: what was written must already be on disk.
    std::_Exit(0);
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    // Runs first, so nothing in the store has been written yet. Each getter, and each optional
    // read, must fall back to its default or to empty.
    void defaultsOnFreshInstall()
    {
        QCOMPARE(ZVSettings::selectedMenuItem(), 0);
        QCOMPARE(ZVSettings::isIRM(), false);
        QCOMPARE(ZVSettings::defaultTargetFolder(), QString());
        QCOMPARE(ZVSettings::convertedFileAccount(), 0);
        QCOMPARE(ZVSettings::keepTimestamp(), false);
        QCOMPARE(ZVSettings::deleteConvertOriginalFile(), false);
        QCOMPARE(ZVSettings::defaultPreviewDuration(), 30);
        QCOMPARE(ZVSettings::defaultMaximumRunningVideoTasks(), 2);
        QCOMPARE(ZVSettings::deleteCompressOriginalFile(), false);
        QCOMPARE(ZVSettings::defaultCompressStrategy(), 0);
        QCOMPARE(ZVSettings::defaultCompressMode(), 0);
        QCOMPARE(ZVSettings::defaultMaximumRunningAudioTasks(), 5);
        QCOMPARE(ZVSettings::defaultVideoFormat(), QStringLiteral("MP4-0"));
        QCOMPARE(ZVSettings::defaultAudioFormat(), QStringLiteral("MP3-0"));
        QVERIFY(!ZVDefaults::readObject(SettingsKey::BookMarks));
        QVERIFY(!ZVDefaults::readString(SettingsKey::AnalyticsUserId));
        QCOMPARE(ZVDefaults::readDouble(QStringLiteral("missing")), 0.0);
    }

    void kindsSurviveARestart()
    {
        ZV_STEP(writeInChildProcess(QStringLiteral("kinds")));
        // A fresh read of the file, as a new launch would do.
        QSettings reread(SettingsStore::jsonFormat(), QSettings::UserScope,
                         QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
        // A stored integer comes back as a 64-bit integer, and a bool as a bool.
        QCOMPARE(reread.value(SettingsKey::DefaultMaximumRunningVideoTasks).metaType().id(),
                 QMetaType::LongLong);
        QCOMPARE(reread.value(SettingsKey::KeepTimestamp).metaType().id(), QMetaType::Bool);
        QCOMPARE(reread.value(QStringLiteral("someDouble")).toDouble(), 2.5);
        QCOMPARE(reread.value(SettingsKey::BookMarks).toMap().value(QStringLiteral("/data/a")),
                 QVariant(QByteArray("\x01\x02")));

        // The shared store must sync before it can see the child's writes.
        SettingsStore::shared().sync(); // pick up the other process's writes
        QCOMPARE(ZVSettings::defaultMaximumRunningVideoTasks(), 4);
        QCOMPARE(ZVSettings::keepTimestamp(), true);
        QCOMPARE(ZVSettings::defaultVideoFormat(), QStringLiteral("MKV-2"));
        // A stored empty text is the empty text, not the default.
        QVERIFY(ZVDefaults::readString(SettingsKey::DefaultTargetFolder).has_value());
        QCOMPARE(ZVSettings::defaultTargetFolder(), QString());
        // A number stored as text is of another kind: the default.
        QCOMPARE(ZVSettings::defaultMaximumRunningAudioTasks(), 5);
    }

    void wrongKindsReadAsDefaults()
    {
        // An int in a bool key reads as false, a bool in a number key reads as 30, and an int in a
        // string key reads as "MP3-0". Each is the default.
        SettingsStore::shared().setValue(SettingsKey::KeepTimestamp, 1);
        QCOMPARE(ZVSettings::keepTimestamp(), false);
        SettingsStore::shared().setValue(SettingsKey::DefaultPreviewDuration, true);
        QCOMPARE(ZVSettings::defaultPreviewDuration(), 30);
        SettingsStore::shared().setValue(SettingsKey::DefaultAudioFormat, 7);
        QCOMPARE(ZVSettings::defaultAudioFormat(), QStringLiteral("MP3-0"));
    }

    // The ranges in the rows are 1 to 5 for video tasks, 1 to 10 for audio tasks and 10 to 300 for
    // the preview length. For example, video 6 reads 5, preview -30 reads 10, and the largest
    // qint64 reads 10 for audio.
    void countsAndLengthsReadWithinTheirRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("read");
        const QString video = SettingsKey::DefaultMaximumRunningVideoTasks;
        const QString audio = SettingsKey::DefaultMaximumRunningAudioTasks;
        const QString preview = SettingsKey::DefaultPreviewDuration;
        QTest::newRow("video 0") << video << qint64(0) << qint64(1);
        QTest::newRow("video -1") << video << qint64(-1) << qint64(1);
        QTest::newRow("video 5") << video << qint64(5) << qint64(5);
        QTest::newRow("video 6") << video << qint64(6) << qint64(5);
        QTest::newRow("audio 0") << audio << qint64(0) << qint64(1);
        QTest::newRow("audio 10") << audio << qint64(10) << qint64(10);
        QTest::newRow("audio huge") << audio << std::numeric_limits<qint64>::max() << qint64(10);
        QTest::newRow("preview -30") << preview << qint64(-30) << qint64(10);
        QTest::newRow("preview 9") << preview << qint64(9) << qint64(10);
        QTest::newRow("preview 300") << preview << qint64(300) << qint64(300);
        QTest::newRow("preview 301") << preview << qint64(301) << qint64(300);
    }
    void countsAndLengthsReadWithinTheirRange()
    {
        QFETCH(QString, key);
        QFETCH(qint64, stored);
        QFETCH(qint64, read);
        // Stored as qint64, the kind that the kinds test saw integers come back as.
        SettingsStore::shared().setValue(key, QVariant::fromValue(stored));
        const qint64 value = key == SettingsKey::DefaultMaximumRunningVideoTasks
                                     ? ZVSettings::defaultMaximumRunningVideoTasks()
                             : key == SettingsKey::DefaultMaximumRunningAudioTasks
                                     ? ZVSettings::defaultMaximumRunningAudioTasks()
                                     : ZVSettings::defaultPreviewDuration();
        QCOMPARE(value, read);
        // Removed so that later rows and tests read the default again.
        SettingsStore::shared().remove(key);
    }

    void anUnreadableFileIsKeptAsideBeforeANewOneIsWritten()
    {
        const QString path = SettingsStore::shared().fileName();
        // The JSON ends part way through a key, so the file cannot be parsed.
        const QByteArray damaged = "{\"DefaultTargetFolder\": \"/media/films\", \"keepTi";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();

        // The child opens the damaged file and then writes one setting.
        writeInChildProcess(QStringLiteral("write after a broken file"));

        QFile broken(path + QStringLiteral(".broken"));
        QCOMPARE(QFileInfo(broken).fileName(), QStringLiteral("Zorvane.json.broken"));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        // The copy keeps the damaged bytes exactly, while the new file holds the child's value and
        // nothing from the damaged one.
        QCOMPARE(broken.readAll(), damaged);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject fresh = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(fresh.value(SettingsKey::DefaultAudioFormat).toString(), QStringLiteral("FLAC-1"));
        QVERIFY(!fresh.contains(SettingsKey::DefaultTargetFolder));
        // Syncs the shared store with the child's file and then drops the child's key, so the
        // following tests start without it.
        SettingsStore::shared().sync();
        SettingsStore::shared().remove(SettingsKey::DefaultAudioFormat);
    }

    void everyDamagedFileIsKeptAside()
    {
        const QString path = SettingsStore::shared().fileName();
        const QByteArrayList damaged = {"{\"first", "{\"second", "{\"third"};
        for (const QByteArray &content : damaged) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            file.close();
            ZV_STEP(writeInChildProcess(QStringLiteral("write after a broken file")));
        }
        // The copies the previous case left may come first; the three new ones follow in order.
        QByteArrayList kept;
        // Copy 0 is path.broken and copy n is path.broken.n. Reading stops at the first number
        // with no file.
        for (int number = 0;; ++number) {
            QFile copy(path + QStringLiteral(".broken")
                       + (number == 0 ? QString() : QStringLiteral(".%1").arg(number)));
            if (!copy.open(QIODevice::ReadOnly))
                break;
            kept.append(copy.readAll());
        }
        QVERIFY(kept.size() >= 3);
        // The last three copies must be the three damaged contents in the order they were written.
        QCOMPARE(kept.mid(kept.size() - 3), damaged);
        SettingsStore::shared().sync();
        SettingsStore::shared().remove(SettingsKey::DefaultAudioFormat);
    }

    void writeStringWithNothingRemovesTheKey()
    {
        ZVSettings::setDefaultVideoFormat(QStringLiteral("AVI-1"));
        // Writing nullopt removes the key instead of storing an empty value, so the getter returns
        // its default.
        ZVDefaults::writeString(std::nullopt, SettingsKey::DefaultVideoFormat);
        QCOMPARE(ZVSettings::defaultVideoFormat(), QStringLiteral("MP4-0"));
        QVERIFY(!SettingsStore::shared().contains(SettingsKey::DefaultVideoFormat));
    }

    void everyWriteIsOnDisk()
    {
        // No earlier test writes this counter, so it goes from 0 to 1. The file is read directly,
        // without sync, so the write must already be on disk.
        ZVSettings::setConvertedFileAccount(ZVSettings::convertedFileAccount() + 1);
        QFile file(SettingsStore::shared().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject onDisk = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(onDisk.value(SettingsKey::ConvertedFileAccount).toInteger(), 1);
    }

    void leftMenu()
    {
        // Index 3 must be the translated text for its id. qtTrId returns the id itself when no
        // translation is found, so the inequality shows that the string tables were installed.
        QCOMPARE(leftMenuTitles().size(), 6);
        QCOMPARE(leftMenuTitles().at(3), qtTrId("LeftMenu.Main.Title.ConvertAudio"));
        QVERIFY(leftMenuTitles().at(3) != QStringLiteral("LeftMenu.Main.Title.ConvertAudio"));
    }
};

int main(int argc, char **argv)
{
    // Called before the application object exists and before either the tests or a child scenario
    // run.
    zvtest::isolateEnvironment();
    const QString childScenario = qEnvironmentVariable("ZV_SETTINGS_CHILD");
    QApplication app(argc, argv);
    installStringTables(app);
    // A set ZV_SETTINGS_CHILD turns this process into the child, which writes and exits without
    // running any test.
    if (!childScenario.isEmpty())
        return runChild(childScenario);
    tst_Settings tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_Settings.moc"
