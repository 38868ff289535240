/*
 * Scans every .cpp and .h file under src for literal keys passed to qtTrId or to a function whose
 * name starts with locKey, and fails with the file and key of each key that has no English text.
 * The second test pins down the fallback the scan relies on: an unknown id comes back as itself,
 * while a known one gives its text.
 */
#include "support/TestMain.h"

#include <QDirIterator>
#include <QRegularExpression>

// Every key the code looks up must have an English text; a missing one would show as its key.
class tst_StringTables : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyInTheCodeHasAnEnglishText()
    {
        const QRegularExpression lookup(
                QStringLiteral(R"((?:qtTrId|locKey\w*)\s*\(\s*"([A-Za-z0-9_.\-]+)\")"));
        QStringList missing;
        int seen = 0;
        QDirIterator it(QStringLiteral(ZV_SOURCE_DIR "/src"),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto &match : lookup.globalMatch(text)) {
                ++seen;
                const QString key = match.captured(1);
                // A key with no English text comes back unchanged, so equality marks it as
                // missing; only the file name, not the full path, labels the failure.
                if (qtTrId(key.toUtf8().constData()) == key)
                    missing << QFileInfo(file.fileName()).fileName() + QStringLiteral(": ") + key;
            }
        }
        // Stops the test from passing when the pattern or the source path matches nothing at all.
        QVERIFY(seen > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void aMissingKeyShowsAsItself()
    {
        QCOMPARE(qtTrId("No.Such.Key"), QStringLiteral("No.Such.Key"));
        QCOMPARE(qtTrId("Menu.Title.Window.Main"), QStringLiteral("Zorvane"));
    }
};

ZV_TEST_MAIN(tst_StringTables)
#include "tst_StringTables.moc"
