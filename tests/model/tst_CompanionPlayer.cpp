/*
 * Runs ComUtil's companion player lookup and launch against desktop entries written into the
 * user's applications folder. initTestCase requires gio and writes a recorder script that saves
 * the arguments it receives. It also writes an xdg-open placed first on PATH. init removes
 * entries, recordings and the page log, and resets the store page setting, before every slot.
 * install and installEditions decide which editions exist for a slot, and recordedArguments and
 * openedPages read back what was launched.
 */
#include "support/ConsoleCapture.h"
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/ZVDefaults.h"

#include <QUrlQuery>

class tst_CompanionPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Applications folder from QStandardPaths; initTestCase checks that it lies under the home
    // directory before entries are written there or removed.
    QString m_applications;
    // The desktop's page opener in this test: an xdg-open that notes each page, one a line.
    QString pagesLog() const { return m_work.filePath(QStringLiteral("pages.log")); }
    QList<QUrl> openedPages() const
    {
        QList<QUrl> pages;
        // Skips the empty piece after the final newline, so each logged page gives exactly one
        // URL.
        for (const QByteArray &line : zvtest::fileContents(pagesLog()).split('\n')) {
            if (!line.isEmpty())
                pages << QUrl(QString::fromUtf8(line));
        }
        return pages;
    }

    QString recorderScript() const { return m_work.filePath(QStringLiteral("record.sh")); }
    // Each edition records into its own file, for example website.args, so the file that appears
    // shows which edition ran.
    QString argumentsFile(const QString &edition) const
    {
        return m_work.filePath(edition + QStringLiteral(".args"));
    }

    // A desktop entry whose program writes the arguments it receives, NUL-separated, to a file
    // named after the edition.
    void install(const QString &entryId, const QString &edition)
    {
        QFile entry(m_applications + QLatin1Char('/') + entryId + QStringLiteral(".desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // Exec passes the output file as the recorder's first argument, then %f, the desktop-entry
        // code for one local file, so the launcher has to supply the path itself. NoDisplay keeps
        // the entry out of menus.
        entry.write("[Desktop Entry]\nType=Application\nName=Companion " + edition.toUtf8()
                    + "\nNoDisplay=true\nExec=" + recorderScript().toUtf8() + ' '
                    + argumentsFile(edition).toUtf8() + " %f\n");
    }

    QStringList recordedArguments(const QString &edition) const
    {
        QFile file(argumentsFile(edition));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The trailing NUL after the last argument leaves an empty final piece that removeLast
        // drops: "a\0b\0" gives a and b, and an empty file gives no arguments.
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
        arguments.removeLast();
        return arguments;
    }

    void installEditions(const QStringList &editions)
    {
        // pro and standard map to their own entry ids; any other name, website included, installs
        // the website entry.
        for (const QString &edition : editions) {
            if (edition == QLatin1String("pro"))
                ZV_STEP(install(ServiceSettings::companionPlayerProEntryId(), edition));
            else if (edition == QLatin1String("standard"))
                ZV_STEP(install(ServiceSettings::companionPlayerEntryId(), edition));
            else
                ZV_STEP(install(ServiceSettings::companionPlayerWebsiteEntryId(), edition));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty(),
                 "gio (libglib2.0-bin) is missing");
        m_applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QVERIFY(m_applications.startsWith(QDir::homePath()));
        QVERIFY(QDir().mkpath(m_applications));
        QFile script(recorderScript());
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes to out.part and then renames it, so the .args file appears only when
        // complete and the polling checks never read a half-written file.
        script.write("#!/bin/sh\nout=\"$1\"; shift\n"
                     "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                              | QFileDevice::ExeOwner);
        const QString bin = m_work.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + pagesLog().toUtf8() + "\"\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                              | QFileDevice::ExeOwner);
        // Prepending bin makes this xdg-open the one found on PATH by anything this process
        // launches afterwards.
        qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    }

    // Running before each slot keeps leftover editions, recordings or pages from satisfying
    // another slot's checks. The store page is reset so the http value from
    // noEditionOpensTheStorePage does not carry over.
    void init()
    {
        for (const QString &name : QDir(m_applications).entryList({QStringLiteral("*.desktop")}))
            QFile::remove(m_applications + QLatin1Char('/') + name);
        for (const QString &name : QDir(m_work.path()).entryList({QStringLiteral("*.args")}))
            QFile::remove(m_work.filePath(name));
        QFile::remove(pagesLog());
        ZVDefaults::writeValue(std::nullopt, SettingsKey::CompanionPlayerStorePage);
    }

    // Only the highest-ranked installed edition is flagged, pro over standard over website,
    // whatever the install order; installed is set when any edition is found.
    void editionIsFoundInFixedOrder_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("found");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("website only") << QStringList{"website"} << "website";
        QTest::newRow("standard and website") << QStringList{"website", "standard"} << "standard";
        QTest::newRow("pro and standard") << QStringList{"standard", "pro"} << "pro";
        QTest::newRow("all three") << QStringList{"website", "standard", "pro"} << "pro";
    }
    void editionIsFoundInFixedOrder()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, found);
        installEditions(installed);
        CompanionPlayerEditions expected;
        expected.installed = !found.isEmpty();
        expected.pro = found == QLatin1String("pro");
        expected.standard = found == QLatin1String("standard");
        expected.website = found == QLatin1String("website");
        QCOMPARE(ComUtil::isCompanionPlayerInstalled(), expected);
    }

    // Blanks, quotes, shell metacharacters, a leading dash and desktop-entry percent codes must
    // all reach the program unchanged as a single argument.
    void fileReachesThePlayerAsOneArgument_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("blanks") << "two  words.mp4";
        QTest::newRow("quotes") << "it's \"quoted\".mp4";
        QTest::newRow("semicolon") << "a;b.mp4";
        QTest::newRow("command substitution") << "$(touch INJECTED) `touch INJECTED`.mp4";
        QTest::newRow("leading dash") << "-rf.mp4";
        QTest::newRow("percent codes") << "100% %f %u.mp4";
    }
    void fileReachesThePlayerAsOneArgument()
    {
        QFETCH(QString, fileName);
        installEditions({QStringLiteral("website")});
        const QString media = m_work.filePath(fileName);
        QFile(media).open(QIODevice::WriteOnly);

        // Only the website flag is set, matching the single installed edition.
        ComUtil::openInCompanionPlayer(false, false, true, QUrl::fromLocalFile(media));

        // The launch is asynchronous, so the check waits up to 60 seconds for the recorder's
        // renamed file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argumentsFile(QStringLiteral("website"))), 60000);
        QCOMPARE(recordedArguments(QStringLiteral("website")), QStringList{media});
        // The INJECTED checks cover both the work folder and the current directory, wherever a
        // shell-run touch would have created the file.
        QVERIFY(!QFile::exists(m_work.filePath(QStringLiteral("INJECTED"))));
        QVERIFY(!QFile::exists(QStringLiteral("INJECTED")));
    }

    void flagsChooseTheEdition_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("pro");
        QTest::addColumn<bool>("website");
        QTest::addColumn<QString>("edition");
        QTest::newRow("pro wins over standard") << true << true << false << "pro";
        QTest::newRow("standard wins over website") << true << false << true << "standard";
        QTest::newRow("website") << false << false << true << "website";
    }
    // All three editions are installed, and the flags choose with the same ranking, pro over
    // standard over website; exactly one .args file may appear.
    void flagsChooseTheEdition()
    {
        QFETCH(bool, standard);
        QFETCH(bool, pro);
        QFETCH(bool, website);
        QFETCH(QString, edition);
        installEditions(
                {QStringLiteral("pro"), QStringLiteral("standard"), QStringLiteral("website")});
        const QString media = m_work.filePath(QStringLiteral("clip.mp4"));
        ComUtil::openInCompanionPlayer(standard, pro, website, QUrl::fromLocalFile(media));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argumentsFile(edition)), 60000);
        QCOMPARE(recordedArguments(edition), QStringList{media});
        QCOMPARE(QDir(m_work.path()).entryList({QStringLiteral("*.args")}).size(), 1);
    }

    // Asking for pro when no entry is installed logs the not-found line and opens no page.
    void uninstalledEditionOpensNothing()
    {
        zvtest::ConsoleCapture console;
        ComUtil::openInCompanionPlayer(
                false, true, false, QUrl::fromLocalFile(m_work.filePath("clip.mp4")));
        QVERIFY(console.hasLineStartingWith(QStringLiteral("Companion player not found: ")));
        QVERIFY(openedPages().isEmpty());
    }

    // With no flag set, the store page opens through xdg-open: an https URL on the store host
    // whose ct query item is convert_play_preview.
    void noEditionOpensTheStorePage()
    {
        ComUtil::openInCompanionPlayer(
                false, false, false, QUrl::fromLocalFile(m_work.filePath("clip.mp4")));
        QTRY_COMPARE_WITH_TIMEOUT(openedPages().size(), 1, 30000);
        const QUrl page = openedPages().first();
        QCOMPARE(page.scheme(), QStringLiteral("https"));
        QCOMPARE(page.host(), QStringLiteral("store.zorvane.example"));
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("ct")),
                 QStringLiteral("convert_play_preview"));

        // A store page configured without https is not opened.
        ZVDefaults::writeValue(QStringLiteral("http://store.zorvane.example/p"),
                               SettingsKey::CompanionPlayerStorePage);
        // The count stays at 1, so the store page configured with http is not opened.
        ComUtil::openInCompanionPlayer(false, false, false, QUrl());
        QCOMPARE(openedPages().size(), 1);
    }
};

ZV_TEST_MAIN(tst_CompanionPlayer)
#include "tst_CompanionPlayer.moc"
