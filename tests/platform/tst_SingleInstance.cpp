#include "support/TestMain.h"

#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtConcurrent>

class tst_SingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void aSecondLaunchHandsItsFilesOver()
    {
        const QString socket = m_dir.filePath(QStringLiteral("instance"));
        SingleInstance running(socket);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        const QStringList names{QStringLiteral("/videos/a b.mp4"),
                                QStringLiteral("/videos/-dash;$(x).mkv"),
                                QStringLiteral("/videos/ünï 'q'.mov")};
        // The later launch runs in its own thread, as it would in its own process.
        QFuture<bool> sent = QtConcurrent::run(
                [socket, names] { return SingleInstance(socket).handOver(names); });
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QVERIFY(sent.result());
        QCOMPARE(received.first().first().toStringList(), names);
    }

    void relativeNamesArriveAbsoluteAndGarbageIsIgnored()
    {
        const QString socket = m_dir.filePath(QStringLiteral("instance2"));
        SingleInstance running(socket);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        QFuture<bool> sent = QtConcurrent::run(
                [socket] { return SingleInstance(socket).handOver({QStringLiteral("clip.mp4")}); });
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QCOMPARE(received.first().first().toStringList(),
                 QStringList{QDir::current().absoluteFilePath(QStringLiteral("clip.mp4"))});

        QLocalSocket stray;
        stray.connectToServer(socket);
        QVERIFY(stray.waitForConnected(30000));
        stray.write("not json, [\"relative\"]");
        stray.disconnectFromServer();
        QTest::qWait(200);
        QCOMPARE(received.count(), 1);
    }

    void noRunningInstanceTakesNothingAndAStaleSocketIsReplaced()
    {
        const QString socket = m_dir.filePath(QStringLiteral("stale"));
        QVERIFY(!SingleInstance(socket).handOver({QStringLiteral("/x.mp4")}, 300));
        QFile leftover(socket); // what a crashed instance leaves behind
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance running(socket);
        QVERIFY(running.listen());
    }
};

ZV_TEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
