/*
 * Checks SingleInstance, which lets a later launch pass its file URLs to a running instance over a
 * local socket. A listening instance emits filesReceived with the URLs that another SingleInstance
 * sends through handOver. The cases cover names whose bytes are not UTF-8, malformed data and a
 * stale socket file. They also cover folders or sockets that other accounts can reach or own, and
 * the choice of a private default socket path when no runtime folder is set.
 */
#include "support/TestMain.h"

#include "platform/LocalFileName.h"
#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtConcurrent>

#include <pwd.h>
#include <unistd.h>

namespace {

// Another account's id; only root can give files away.
constexpr uid_t kOtherUser = 65534;

bool giveAway(const QString &path)
{
    // lchown changes the entry itself, not what a link points at; the result tells whether it
    // worked, which needs root.
    return ::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void aSecondLaunchHandsItsFilesOver()
    {
        const QString socket = m_dir.filePath(QStringLiteral("instance"));
        // The socket lives in the test's own temporary folder.
        SingleInstance running(socket);
        QVERIFY(running.listen());
        // The spy records the emissions as the event loop runs, which QTRY_COMPARE spins while it
        // waits.
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        // The last name's bytes are no UTF-8: it arrives with them, not as its look-alike.
        const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/videos/a b.mp4")),
                                QUrl::fromLocalFile(QStringLiteral("/videos/-dash;$(x).mkv")),
                                QUrl::fromLocalFile(QStringLiteral("/videos/ünï 'q'%20.mov")),
                                LocalFileName::url("/videos/bad\xff\xfe%name.mp4")};
        // The later launch runs in its own thread, as it would in its own process.
        QFuture<bool> sent = QtConcurrent::run(
                [socket, files] { return SingleInstance(socket).handOver(files); });
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QVERIFY(sent.result());
        // The first emission's first argument, read back as a list of URLs.
        const QList<QUrl> arrived = received.first().first().value<QList<QUrl>>();
        QCOMPARE(arrived, files);
        QCOMPARE(LocalFileName::bytes(arrived.last()), QByteArray("/videos/bad\xff\xfe%name.mp4"));
    }

    void garbageIsIgnored()
    {
        const QString socket = m_dir.filePath(QStringLiteral("instance2"));
        SingleInstance running(socket);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        QLocalSocket stray;
        stray.connectToServer(socket);
        QVERIFY(stray.waitForConnected(30000));
        // Neither valid JSON nor absolute paths, so no signal may follow.
        stray.write("not json, [\"relative\"]");
        stray.disconnectFromServer();
        // Gives the server 200 ms to read the data and drop it before the count is checked.
        QTest::qWait(200);
        QCOMPARE(received.count(), 0);
    }

    void noRunningInstanceTakesNothingAndAStaleSocketIsReplaced()
    {
        const QString socket = m_dir.filePath(QStringLiteral("stale"));
        // With nothing listening, handOver gives up within its 300 ms and returns false.
        QVERIFY(!SingleInstance(socket).handOver({QUrl::fromLocalFile(QStringLiteral("/x.mp4"))},
                                                 300));
        QFile leftover(socket); // what a crashed instance leaves behind
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance running(socket);
        // listen must replace the leftover file rather than fail on it.
        QVERIFY(running.listen());
    }

    void aFolderOthersCanReachIsNeverUsed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("open to everyone") << QStringLiteral("chmod 0777");
        QTest::newRow("readable by the group") << QStringLiteral("chmod 0750");
        QTest::newRow("another user's") << QStringLiteral("chown");
    }
    void aFolderOthersCanReachIsNeverUsed()
    {
        QFETCH(QString, damage);
        // Each row gets its own folder, named after the row's damage.
        const QString folder = m_dir.filePath(damage);
        QVERIFY(QDir().mkpath(folder));
        // A listener of someone else's, already there.
        const QString socket = folder + QStringLiteral("/instance");
        QLocalServer foreign;
        // A plain QLocalServer plays the foreign listener; the spy notices any connection that
        // reaches it.
        QVERIFY(foreign.listen(socket));
        QSignalSpy received(&foreign, &QLocalServer::newConnection);
        if (damage == QLatin1String("chown")) {
            if (!giveAway(folder) || !giveAway(socket))
                QSKIP("only root can give a folder to another account");
        } else {
            // 0750 gives the group read and execute; the other row adds group write and full
            // access for others, giving 0777.
            const bool group = damage.endsWith(QLatin1String("750"));
            QVERIFY(QFile::setPermissions(
                    folder,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                            | (group ? QFileDevice::Permissions()
                                     : QFileDevice::WriteGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther)));
        }

        QFuture<bool> sent = QtConcurrent::run([socket] {
            return SingleInstance(socket).handOver(
                    {QUrl::fromLocalFile(QStringLiteral("/home/me/private.mp4"))}, 2000);
        });
        // handOver must refuse to connect in such a folder, and listen must refuse to create a
        // socket there.
        QVERIFY(!sent.result());
        QVERIFY(!SingleInstance(socket + QStringLiteral("2")).listen());
        // A short wait lets any stray connection reach the foreign server before the count is
        // checked.
        QTest::qWait(100);
        QCOMPARE(received.count(), 0);
    }

    void aSocketOfAnotherUserGetsNoFiles()
    {
        // A private folder of ours, and in it a socket that someone else owns.
        const QString socket = m_dir.filePath(QStringLiteral("foreign-socket"));
        SingleInstance foreign(socket);
        QVERIFY(foreign.listen());
        QSignalSpy received(&foreign, &SingleInstance::filesReceived);
        // The socket is ours until it is given away, so without root the case is skipped.
        if (!giveAway(socket))
            QSKIP("only root can give a socket to another account");
        QFuture<bool> sent = QtConcurrent::run([socket] {
            return SingleInstance(socket).handOver(
                    {QUrl::fromLocalFile(QStringLiteral("/home/me/private.mp4"))}, 2000);
        });
        QVERIFY(!sent.result());
        QTest::qWait(100);
        QCOMPARE(received.count(), 0);
    }

    void withoutARuntimeFolderTheSocketStaysPrivate()
    {
        // No runtime folder in the environment, and the one Qt would make in the temporary
        // folder taken by someone else first: Qt gives none, and nothing may fall back to the
        // shared temporary folder.
        const QString shared = m_dir.filePath(QStringLiteral("shared-tmp"));
        QVERIFY(QDir().mkpath(shared));
        // The folder Qt would make under TMPDIR, named after the current user, is made first and
        // then given away.
        const QString taken = shared + QStringLiteral("/runtime-")
                              + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QVERIFY(QDir().mkpath(taken));
        if (!giveAway(taken))
            QSKIP("only root can give a folder to another account");
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        // The environment is changed only around defaultSocketPath and set back right after, so
        // later tests keep their own.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(shared));
        const QString path = SingleInstance::defaultSocketPath();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);

        // The path must stay out of the shared folder, lie in a folder that isPrivateFolder
        // accepts, and work for a real listen and handover.
        QVERIFY2(!path.startsWith(shared), qPrintable(path));
        QVERIFY2(SingleInstance::isPrivateFolder(QFileInfo(path).absolutePath()), qPrintable(path));
        SingleInstance running(path);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);
        QVERIFY(SingleInstance::isOwnSocket(path));
        QFuture<bool> sent
                = QtConcurrent::run([path] { return SingleInstance(path).handOver({}); });
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(sent.result());
    }
};

ZV_TEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
