#include "support/NoPrivateFolder.h"
#include "support/TestMain.h"

#include "platform/AppTempFolder.h"

#include <QDirIterator>
#include <QProcess>
#include <QUuid>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

// Each case runs this binary again as the application: it puts files into its private temporary
// folder and empties it as a quit does. The folders around it are set up first with real links,
// real folders of another user, the folders of processes that were killed, and real instances in
// another pid namespace.
namespace {

const char *const kChildMode = "ZV_TEMP_FOLDER_CHILD";
constexpr uid_t kOtherUser = 65534;

// mode "killed": ends by SIGKILL before any clean-up; "running": keeps running until its input
// closes.
int runApplication(const QByteArray &mode)
{
    // Every way into the folder, each asked before anything is written.
    const std::optional<QString> folder = AppTempFolder::path();
    const std::optional<QString> parts = AppTempFolder::subfolder(QStringLiteral("MergedVideo"));
    const std::optional<QString> thumbnailPath
            = AppTempFolder::uniqueFilePath(QStringLiteral("jpg"));
    bool written = false;
    if (folder && parts && thumbnailPath) {
        QFile thumbnail(*thumbnailPath);
        QFile part(*parts + QStringLiteral("/part-1.mp4"));
        written = thumbnail.open(QIODevice::WriteOnly) && part.open(QIODevice::WriteOnly);
    }
    std::printf("folder=%s\nwritten=%d\n", qPrintable(folder.value_or(QString())), int(written));
    std::fflush(stdout);
    if (mode == "killed")
        ::raise(SIGKILL);
    if (mode == "running")
        while (std::getchar() != EOF) {
        }
    AppTempFolder::empty();
    return 0;
}

struct ChildRun
{
    int exitCode = -1;
    QString folder;
    bool written = false;
    QString output; // its console lines too
};

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every entry under a folder with its contents and its mode, links shown as links.
QStringList snapshot(const QString &root)
{
    QStringList entries;
    QDirIterator it(root,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        struct stat status = {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &status);
        entries << QStringLiteral("%1 %2 %3 %4")
                           .arg(info.filePath().mid(root.size()))
                           .arg(status.st_mode, 0, 8)
                           .arg(status.st_uid)
                           .arg(info.isSymLink() ? info.symLinkTarget() : readAll(info.filePath()));
    }
    entries.sort();
    struct stat status = {};
    ::lstat(QFile::encodeName(root).constData(), &status);
    entries.prepend(QString::number(status.st_mode, 8));
    return entries;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// A running process's start time as its /proc entry gives it.
QByteArray startTicksOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 1).simplified().split(' ').value(19);
}

// A folder's mark with the value of one of its lines replaced.
void setMarkValue(const QString &folder, const QByteArray &key, const QByteArray &value)
{
    const QString markPath = folder + QLatin1Char('/') + AppTempFolder::markFileName();
    QList<QByteArray> lines = readAll(markPath).toUtf8().split('\n');
    for (QByteArray &line : lines) {
        if (line.startsWith(key + ' '))
            line = key + ' ' + value;
    }
    QFile mark(markPath);
    if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mark.write(lines.join('\n'));
}

// A process id that no process has any more.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted(30000))
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished(30000);
    return pid;
}

} // namespace

class tst_AppTempFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_user;       // the user's own files, that a link may point to
    QTemporaryDir m_systemTemp; // the system's temporary folder as the instances see it

    static QString cache()
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }

    QString root() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
               + QStringLiteral("/tmp");
    }

    static void startChild(QProcess &child, const QString &mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), mode);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
    }

    static ChildRun runChild(const QString &mode = QStringLiteral("1"))
    {
        QProcess child;
        startChild(child, mode);
        if (!child.waitForFinished(120000))
            return {};
        return readRun(child);
    }

    // The folder that an instance left running has reported.
    static QString folderOfRunning(QProcess &instance)
    {
        return QString::fromUtf8(instance.peek(4096))
                .section(QStringLiteral("folder="), 1)
                .section(QLatin1Char('\n'), 0, 0);
    }

    // An instance left running quits as the application does: its own folder goes.
    static void quitRunning(QProcess &instance, const QString &folder)
    {
        instance.closeWriteChannel();
        QVERIFY(instance.waitForFinished(60000));
        QCOMPARE(instance.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(folder));
    }

    static ChildRun readRun(QProcess &child)
    {
        ChildRun run;
        run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        run.output = QString::fromUtf8(child.readAll());
        for (const QString &line : run.output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("folder=")))
                run.folder = line.mid(7);
            else if (line.startsWith(QLatin1String("written=")))
                run.written = line.mid(8) == QLatin1String("1");
        }
        return run;
    }

    // Puts the user's files (a folder readable by all) in place.
    QString userFolder()
    {
        const QString folder = m_user.filePath(QStringLiteral("documents"));
        QDir(folder).removeRecursively();
        writeFile(folder + QStringLiteral("/letter.txt"), "dear");
        writeFile(folder + QStringLiteral("/photos/cat.jpg"), "cat");
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
        return folder;
    }

    void resetRoot()
    {
        const QFileInfo info(root());
        if (info.isSymLink())
            QFile::remove(root());
        else
            QDir(root()).removeRecursively();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_user.isValid() && m_systemTemp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_systemTemp.path()));
    }

    void cleanup()
    {
        resetRoot();
        // Fallback folders and the user's folders named like them that a failed case left.
        for (const QString &parent : {cache(), m_systemTemp.path()}) {
            const QFileInfoList left = QDir(parent).entryInfoList({QStringLiteral("tmp-*")},
                                                                  QDir::AllEntries | QDir::System);
            for (const QFileInfo &info : left) {
                if (info.isSymLink() || !info.isDir())
                    QFile::remove(info.filePath());
                else
                    QDir(info.filePath()).removeRecursively();
            }
        }
    }

    void aFolderNotOursIsNeverUsedNorEmptied_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("shared folder is a link to the user's folder") << "link";
        QTest::newRow("shared folder belongs to another user") << "other user";
        QTest::newRow("shared folder is a link to a missing folder") << "dangling link";
    }
    void aFolderNotOursIsNeverUsedNorEmptied()
    {
        QFETCH(QString, setup);
        resetRoot();
        QDir().mkpath(QFileInfo(root()).absolutePath());
        const QString user = userFolder();
        QString watched = user;
        if (setup == QLatin1String("link")) {
            QVERIFY(QFile::link(user, root()));
        } else if (setup == QLatin1String("other user")) {
            QVERIFY(QDir().mkpath(root()));
            writeFile(root() + QStringLiteral("/theirs.txt"), "theirs");
            QFile::setPermissions(root(), QFileDevice::Permissions(0x7755));
            QCOMPARE(::chown(QFile::encodeName(root()).constData(), kOtherUser, kOtherUser), 0);
            watched = root();
        } else {
            QVERIFY(QFile::link(m_user.filePath(QStringLiteral("missing")), root()));
        }
        const QStringList before = snapshot(watched);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("Temporary folder refused")),
                 qPrintable(run.output));
        // A private folder of its own elsewhere took the files and is gone again.
        QVERIFY(run.written);
        QVERIFY(!run.folder.isEmpty());
        QVERIFY(!QFileInfo::exists(run.folder));
        QVERIFY(!run.folder.startsWith(root() + QLatin1Char('/')));
        QVERIFY(!run.folder.startsWith(user + QLatin1Char('/')));

        QCOMPARE(snapshot(watched), before);
        QVERIFY(!QFileInfo::exists(m_user.filePath(QStringLiteral("missing"))));
        if (setup != QLatin1String("other user"))
            QVERIFY(QFileInfo(root()).isSymLink());
    }

    // The folder in use is swapped for a link while the application runs.
    void aFolderReplacedByALinkIsLeftAlone()
    {
        resetRoot();
        const QString user = userFolder();
        const QStringList before = snapshot(user);
        const QString own = AppTempFolder::path().value();
        QCOMPARE(QFileInfo(own).absolutePath(), root());
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(QFile::link(user, own));

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Temporary folder refused")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Temporary files go")));
        const QString fresh = AppTempFolder::path().value();
        QVERIFY(fresh != own);
        QVERIFY(!fresh.startsWith(user + QLatin1Char('/')));
        QFile thumbnail(fresh + QStringLiteral("/thumbnail.jpg"));
        QVERIFY(thumbnail.open(QIODevice::WriteOnly));
        thumbnail.close();
        AppTempFolder::empty();

        QVERIFY(!QFileInfo::exists(fresh));
        QVERIFY(QFileInfo(own).isSymLink());
        QCOMPARE(snapshot(user), before);
    }

    void onlyFoldersOfEndedProcessesAreRemoved()
    {
        resetRoot();
        QVERIFY(QDir().mkpath(root()));
        const QString user = userFolder();
        // A killed instance leaves its folder behind, with its files.
        const ChildRun killed = runChild(QStringLiteral("killed"));
        QCOMPARE(killed.exitCode, -1);
        QVERIFY(killed.written);
        const QString stale = killed.folder;
        QCOMPARE(QFileInfo(stale).absolutePath(), root());
        // A link inside a stale folder goes as a link; what it points to stays.
        QVERIFY(QFile::link(user, stale + QStringLiteral("/documents")));

        const qint64 ended = endedProcessId();
        const qint64 endedToo = endedProcessId();
        const qint64 endedThird = endedProcessId();
        QVERIFY(ended > 0 && endedToo > 0 && endedThird > 0);
        auto named = [this](qint64 pid) {
            return root() + QLatin1Char('/') + AppTempFolder::processFolderName(pid);
        };
        // A link named like a stale folder, a file named like one, a folder without a mark named
        // like one (an older version's), another machine's folder and a folder of another name
        // all stay.
        QVERIFY(QFile::link(user, named(endedToo)));
        writeFile(named(endedThird), "a file");
        writeFile(named(ended) + QStringLiteral("/part.mp4"), "older");
        QFile::setPermissions(named(ended), QFileDevice::Permissions(0x7700));
        writeFile(root() + QStringLiteral("/otherhost-") + QString::number(ended)
                          + QStringLiteral("/part.mp4"),
                  "theirs");
        writeFile(root() + QStringLiteral("/notes/keep.txt"), "keep");
        const QStringList userBefore = snapshot(user);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.written);
        QCOMPARE(QFileInfo(run.folder).absolutePath(), root());

        QVERIFY(!QFileInfo::exists(stale));
        QCOMPARE(snapshot(user), userBefore);
        QVERIFY(QFileInfo(named(endedToo)).isSymLink());
        QCOMPARE(readAll(named(endedThird)), QStringLiteral("a file"));
        QCOMPARE(readAll(named(ended) + QStringLiteral("/part.mp4")), QStringLiteral("older"));
        QVERIFY(QFileInfo::exists(root() + QStringLiteral("/otherhost-") + QString::number(ended)
                                  + QStringLiteral("/part.mp4")));
        QVERIFY(QFileInfo::exists(root() + QStringLiteral("/notes/keep.txt")));
    }

    // Folders of the user named like the fallback folder of an ended instance, in the cache
    // folder and in the system's temporary folder: only the application's own folder, owner-only
    // and marked by the process its name gives, is ever removed.
    void foldersNotMarkedAsTheApplicationsStay_data()
    {
        QTest::addColumn<bool>("inCache");
        QTest::addColumn<QString>("kind");
        QTest::newRow("backup readable by all, in the cache") << true << "backup";
        QTest::newRow("backup readable by all, in the system's folder") << false << "backup";
        QTest::newRow("owner-only, without a mark") << true << "unmarked";
        QTest::newRow("a real mark, readable by all") << false << "open";
        QTest::newRow("a mark of another process") << true << "other pid";
        QTest::newRow("a mark that is a link") << true << "linked mark";
    }
    void foldersNotMarkedAsTheApplicationsStay()
    {
        QFETCH(bool, inCache);
        QFETCH(QString, kind);
        resetRoot();
        const ChildRun killed = runChild(QStringLiteral("killed"));
        QVERIFY(killed.written);
        const QString killedMark = killed.folder + QLatin1Char('/') + AppTempFolder::markFileName();
        QVERIFY(QFileInfo(killedMark).isFile());
        const qint64 pid
                = QFileInfo(killed.folder).fileName().section(QLatin1Char('-'), -1).toLongLong();

        const QString folder = (inCache ? cache() : m_systemTemp.path()) + QStringLiteral("/tmp-")
                               + AppTempFolder::processFolderName(pid) + QStringLiteral("-backup");
        const QString mark = folder + QLatin1Char('/') + AppTempFolder::markFileName();
        writeFile(folder + QStringLiteral("/thesis.odt"), "years of work");
        QFile::setPermissions(
                folder,
                QFileDevice::Permissions(
                        kind == QLatin1String("backup") || kind == QLatin1String("open") ? 0x7755
                                                                                         : 0x7700));
        if (kind == QLatin1String("open") || kind == QLatin1String("other pid"))
            QVERIFY(QFile::copy(killedMark, mark));
        if (kind == QLatin1String("other pid"))
            setMarkValue(folder, "pid", QByteArray::number(endedProcessId()));
        if (kind == QLatin1String("linked mark"))
            QVERIFY(QFile::link(killedMark, mark));
        const QStringList before = snapshot(folder);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.written);
        QCOMPARE(snapshot(folder), before);
        // The killed instance's own folder went all the same.
        QVERIFY(!QFileInfo::exists(killed.folder));
        QDir(folder).removeRecursively();
    }

    // The mark of a killed instance's folder names another process: the folder goes only when
    // that process has surely ended.
    void markedFoldersAreJudgedByTheirProcess_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("removed");
        const QByteArray otherId = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        QTest::newRow("as marked") << QByteArray() << QByteArray() << true;
        QTest::newRow("another pid namespace")
                << QByteArray("pidns") << QByteArray("pid:[1]") << false;
        QTest::newRow("an earlier boot of this machine") << QByteArray("boot") << otherId << true;
        QTest::newRow("an earlier boot of another machine")
                << QByteArray("boot+machine") << otherId << false;
        QTest::newRow("its id now another process's")
                << QByteArray("start") << QByteArray("1") << true;
        QTest::newRow("a process still running") << QByteArray("start") << QByteArray() << false;
    }
    void markedFoldersAreJudgedByTheirProcess()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, removed);
        resetRoot();
        const ChildRun killed = runChild(QStringLiteral("killed"));
        QVERIFY(killed.written);
        // Moved beside the shared folder as a fallback folder of the process the mark names:
        // this test itself for the rows on start times.
        const qint64 pid = key == "start" ? QCoreApplication::applicationPid()
                                          : QFileInfo(killed.folder)
                                                    .fileName()
                                                    .section(QLatin1Char('-'), -1)
                                                    .toLongLong();
        const QString folder = cache() + QStringLiteral("/tmp-")
                               + AppTempFolder::processFolderName(pid) + QStringLiteral("-Ab3dE6");
        QVERIFY(QDir().rename(killed.folder, folder));
        if (key == "start") {
            setMarkValue(folder, "pid", QByteArray::number(pid));
            setMarkValue(folder, "start", value.isEmpty() ? startTicksOf(pid) : value);
        } else if (key == "boot+machine") {
            setMarkValue(folder, "boot", value);
            setMarkValue(folder, "machine", value);
        } else if (!key.isEmpty()) {
            setMarkValue(folder, key, value);
        }
        const QStringList before = snapshot(folder);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.written);
        if (removed)
            QVERIFY(!QFileInfo::exists(folder));
        else
            QCOMPARE(snapshot(folder), before);
        QDir(folder).removeRecursively();
    }

    // An instance in a pid namespace of its own (a sandbox with the same host name and home) runs
    // under an id that here belongs to a process that has ended: its folder stays while it runs.
    void aLiveInstanceInAnotherPidNamespaceKeepsItsFolder()
    {
        resetRoot();
        const qint64 endedHere = endedProcessId();
        QVERIFY(endedHere > 1);
        QProcess sandboxed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), QStringLiteral("running"));
        sandboxed.setProcessEnvironment(env);
        sandboxed.setProcessChannelMode(QProcess::MergedChannels);
        // Inside, the next id handed out is the one that has ended here.
        sandboxed.start(
                QStringLiteral("unshare"),
                {QStringLiteral("--pid"),
                 QStringLiteral("--fork"),
                 QStringLiteral("--mount-proc"),
                 QStringLiteral("/bin/sh"),
                 QStringLiteral("-c"),
                 QStringLiteral("echo \"$1\" > /proc/sys/kernel/ns_last_pid && \"$0\"; exit $?"),
                 QCoreApplication::applicationFilePath(),
                 QString::number(endedHere - 1)});
        QTRY_VERIFY_WITH_TIMEOUT(sandboxed.peek(4096).contains("written=")
                                         || sandboxed.state() == QProcess::NotRunning,
                                 60000);
        if (!sandboxed.peek(4096).contains("written="))
            QSKIP(qPrintable(QStringLiteral("no pid namespace can be made here: ")
                             + QString::fromUtf8(sandboxed.readAll())));
        const QString folder = folderOfRunning(sandboxed);
        QCOMPARE(folder, root() + QLatin1Char('/') + AppTempFolder::processFolderName(endedHere));
        const QStringList before = snapshot(folder);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.written);
        QCOMPARE(snapshot(folder), before);

        ZV_STEP(quitRunning(sandboxed, folder));
    }

    // The cache folder is a link to the user's documents and the system's temporary folder cannot
    // take a folder: there is no private folder, nothing is written through the link, and the
    // console says why.
    void withoutAPrivateFolderNothingIsWritten()
    {
        resetRoot();
        const QString documents = userFolder();
        const QStringList before = snapshot(documents);
        ChildRun run;
        {
            zvtest::NoPrivateFolder none(documents);
            QVERIFY(none.isValid());
            run = runChild();
        }
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("No private temporary folder can be made")),
                 qPrintable(run.output));
        QVERIFY(!run.written);
        QVERIFY(run.folder.isEmpty());
        QCOMPARE(snapshot(documents), before);
    }

    // The application's cache folder, one above the shared one, is a link to a folder of the
    // user that holds a "tmp" of its own: nothing there is made private, used or emptied.
    void aLinkOnTheWayIsNeverFollowed()
    {
        resetRoot();
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString moved = cache + QStringLiteral(".real");
        QDir(moved).removeRecursively();
        QVERIFY(QDir().rename(cache, moved));
        const QString user = userFolder();
        writeFile(user + QStringLiteral("/tmp/notes.txt"), "notes");
        QFile::setPermissions(user + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7755));
        QVERIFY(QFile::link(user, cache));
        const QStringList before = snapshot(user);

        const ChildRun run = runChild();

        QVERIFY(QFile::remove(cache));
        QVERIFY(QDir().rename(moved, cache));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("Temporary folder refused")),
                 qPrintable(run.output));
        QVERIFY(run.written);
        QVERIFY(!run.folder.startsWith(cache + QLatin1Char('/')));
        QVERIFY(!QFileInfo::exists(run.folder));
        QCOMPARE(snapshot(user), before);
    }

    // A fallback folder, made while the shared folder is refused, is left behind by an instance
    // that is killed; the next launch removes it, but never that of an instance still running.
    void fallbackFoldersOfEndedProcessesAreRemoved()
    {
        resetRoot();
        QDir().mkpath(QFileInfo(root()).absolutePath());
        QVERIFY(QFile::link(userFolder(), root()));

        const ChildRun killed = runChild(QStringLiteral("killed"));
        QCOMPARE(killed.exitCode, -1);
        QVERIFY(killed.written);
        QVERIFY(QFileInfo(killed.folder).isDir());

        QProcess running;
        startChild(running, QStringLiteral("running"));
        QTRY_VERIFY_WITH_TIMEOUT(
                running.bytesAvailable() > 0 && running.peek(4096).contains("written="), 60000);
        const QString runningFolder = folderOfRunning(running);
        QVERIFY(QFileInfo(runningFolder).isDir());
        // A link named like a stale fallback folder stays.
        const QString killedName = QFileInfo(killed.folder).fileName();
        const QString linkName = QFileInfo(killed.folder).absolutePath() + QLatin1Char('/')
                                 + killedName.left(killedName.size() - 6)
                                 + QStringLiteral("LINKED");
        QVERIFY(QFile::link(m_user.path(), linkName));

        const ChildRun next = runChild();
        QCOMPARE(next.exitCode, 0);
        QVERIFY(next.written);
        QVERIFY(!QFileInfo::exists(killed.folder));
        QVERIFY(QFileInfo(runningFolder).isDir());
        QVERIFY(QFileInfo(linkName).isSymLink());
        QVERIFY(QFileInfo::exists(m_user.path()));
        QFile::remove(linkName);
        ZV_STEP(quitRunning(running, runningFolder));
    }

    void aStaleFolderOfAnotherUserStays()
    {
        resetRoot();
        QVERIFY(QDir().mkpath(root()));
        const qint64 ended = endedProcessId();
        QVERIFY(ended > 0);
        const QString theirs = root() + QLatin1Char('/') + AppTempFolder::processFolderName(ended);
        writeFile(theirs + QStringLiteral("/part.mp4"), "theirs");
        QCOMPARE(::chown(QFile::encodeName(theirs).constData(), kOtherUser, kOtherUser), 0);

        const ChildRun run = runChild();
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readAll(theirs + QStringLiteral("/part.mp4")), QStringLiteral("theirs"));
    }
};

int main(int argc, char **argv)
{
    zvtest::isolateEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zorvane"));
    app.setApplicationName(QStringLiteral("Zorvane"));
    if (qEnvironmentVariableIsSet(kChildMode))
        return runApplication(qgetenv(kChildMode));
    tst_AppTempFolder tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_AppTempFolder.moc"
