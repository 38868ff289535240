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
    // Leave without any clean-up: what was written must already be on disk.
    std::_Exit(0);
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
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
        QCOMPARE(reread.value(SettingsKey::DefaultMaximumRunningVideoTasks).metaType().id(),
                 QMetaType::LongLong);
        QCOMPARE(reread.value(SettingsKey::KeepTimestamp).metaType().id(), QMetaType::Bool);
        QCOMPARE(reread.value(QStringLiteral("someDouble")).toDouble(), 2.5);
        QCOMPARE(reread.value(SettingsKey::BookMarks).toMap().value(QStringLiteral("/data/a")),
                 QVariant(QByteArray("\x01\x02")));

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
        SettingsStore::shared().setValue(SettingsKey::KeepTimestamp, 1);
        QCOMPARE(ZVSettings::keepTimestamp(), false);
        SettingsStore::shared().setValue(SettingsKey::DefaultPreviewDuration, true);
        QCOMPARE(ZVSettings::defaultPreviewDuration(), 30);
        SettingsStore::shared().setValue(SettingsKey::DefaultAudioFormat, 7);
        QCOMPARE(ZVSettings::defaultAudioFormat(), QStringLiteral("MP3-0"));
    }

    void writeStringWithNothingRemovesTheKey()
    {
        ZVSettings::setDefaultVideoFormat(QStringLiteral("AVI-1"));
        ZVDefaults::writeString(std::nullopt, SettingsKey::DefaultVideoFormat);
        QCOMPARE(ZVSettings::defaultVideoFormat(), QStringLiteral("MP4-0"));
        QVERIFY(!SettingsStore::shared().contains(SettingsKey::DefaultVideoFormat));
    }

    void everyWriteIsOnDisk()
    {
        ZVSettings::setConvertedFileAccount(ZVSettings::convertedFileAccount() + 1);
        QFile file(SettingsStore::shared().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject onDisk = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(onDisk.value(SettingsKey::ConvertedFileAccount).toInteger(), 1);
    }

    void leftMenu()
    {
        QCOMPARE(leftMenuTitles().size(), 6);
        QCOMPARE(leftMenuTitles().at(3), qtTrId("LeftMenu.Main.Title.ConvertAudio"));
        QVERIFY(leftMenuTitles().at(3) != QStringLiteral("LeftMenu.Main.Title.ConvertAudio"));
    }
};

int main(int argc, char **argv)
{
    zvtest::isolateEnvironment();
    const QString childScenario = qEnvironmentVariable("ZV_SETTINGS_CHILD");
    QApplication app(argc, argv);
    installStringTables(app);
    if (!childScenario.isEmpty())
        return runChild(childScenario);
    tst_Settings tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_Settings.moc"
