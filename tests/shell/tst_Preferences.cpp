/*
 * Checks the general preference pane and its window against the stored settings, using a
 * FakeFolderChooser and a RecordingLauncher in place of the platform dialogs and opener. init
 * clears every key in kSettingsKeys, the bookmark list, the chooser and the launcher record, so
 * each test opens a pane on the built-in defaults. Each test then changes settings through clicks,
 * pop-up choices or keystrokes, and reads back both the widgets and what ZVDefaults or ZVSettings
 * hold. openPane replaces any earlier pane, and cleanup destroys the last one. The window tests
 * use the shared PreferenceWindowController and delete it at their end.
 */
#include "support/RecordingLauncher.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UnwritableFolder.h"

#include "engine/ZVConverterManager.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/FolderChooser.h"
#include "shell/PreferenceGeneralVC.h"
#include "shell/PreferenceStepper.h"
#include "shell/PreferenceWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Records each request and returns answer. A nullopt answer stands for a cancelled chooser.
class FakeFolderChooser : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override
    {
        requests.append(request);
        return answer;
    }
    std::optional<QString> answer;
    QList<FolderChooserRequest> requests;
};

// Picks an item the way the user does: open the list and click the row.
void choose(QComboBox *popUp, int index)
{
    // Uses the real pop-up rather than setCurrentIndex, so the pane reacts as it does to a user's
    // choice.
    popUp->showPopup();
    QAbstractItemView *list = popUp->view();
    // The click only lands once the list window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex item = popUp->model()->index(index, 0);
    // Scrolling first makes sure the row has an on-screen rectangle, even in a long list such as
    // the video formats.
    list->scrollTo(item);
    const QRect row = list->visualRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // Waits until the list closes, so the pane's response to the choice has run before the caller
    // checks it.
    QTRY_VERIFY(!list->isVisible());
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // Selecting all first makes the typed text replace the field instead of being appended to it.
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Every setting the pane can write. init clears each one, and firstOpeningShowsTheDefaults checks
// that merely opening writes none of them.
const QStringList kSettingsKeys{
        SettingsKey::DefaultTargetFolder,
        SettingsKey::DeleteConvertOriginalFile,
        SettingsKey::DeleteCompressOriginalFile,
        SettingsKey::KeepTimestamp,
        SettingsKey::DefaultVideoFormat,
        SettingsKey::DefaultAudioFormat,
        SettingsKey::DefaultCompressStrategy,
        SettingsKey::DefaultCompressMode,
        SettingsKey::DefaultPreviewDuration,
        SettingsKey::DefaultMaximumRunningVideoTasks,
        SettingsKey::DefaultMaximumRunningAudioTasks,
};

} // namespace

class tst_Preferences : public QObject
{
    Q_OBJECT

    FakeFolderChooser m_chooser;
    zvtest::RecordingLauncher m_launcher;
    // Owns the pane under test. openPane destroys the previous pane when it makes a new one.
    std::unique_ptr<PreferenceGeneralVC> m_pane;

    // A pane opened on the settings as they are now.
    PreferenceGeneralVC &openPane()
    {
        // A new pane each time, so it reads the settings as they are at this moment.
        m_pane = std::make_unique<PreferenceGeneralVC>();
        // Set before show, so any folder request from the pane reaches the fake.
        m_pane->setFolderChooser(&m_chooser);
        m_pane->show();
        return *m_pane;
    }

    static QString homeFolder(const QString &name)
    {
        // A real folder under the home path, so displayPath shortens it with "~" and the chooser's
        // answer exists on disk.
        const QString path = QDir::homePath() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

private slots:
    // Installed once for the whole run. init only clears what it recorded.
    void initTestCase() { ComUtil::setAppLauncher(&m_launcher); }

    void init()
    {
        // Writing nullopt clears each key. The test below reads nullopt back for every one of
        // them.
        for (const QString &key : kSettingsKeys)
            ZVDefaults::writeValue(std::nullopt, key);
        ZVBookMarkCacher::shared().setCurrentBookMarks({});
        // A fresh fake: answer is nullopt, so the chooser cancels until a test sets an answer, and
        // no requests are recorded.
        m_chooser = FakeFolderChooser();
        m_launcher.opened.clear();
    }

    void cleanup() { m_pane.reset(); }

    void firstOpeningShowsTheDefaults()
    {
        PreferenceGeneralVC &pane = openPane();
        // Index 0 is the default output-folder item. No selected-folder item is offered yet, and
        // no open button is shown.
        QCOMPARE(pane.defaultTargetFolderBtn()->currentIndex(), 0);
        QVERIFY(!pane.isSelectedFolderItemVisible());
        QVERIFY(!pane.openTargetFolderBtn()->isVisible());
        QVERIFY(!pane.convertCompleteBtn()->isChecked());
        QVERIFY(!pane.compressCompleteBtn()->isChecked());
        QVERIFY(!pane.timestampBtn()->isChecked());

        const ZVConverterManager &engine = ZVConverterManager::shared();
        QCOMPARE(pane.defaultVideoFormatBtn()->count(), pane.allVideoFormats().size());
        // The pane's video list starts with the engine's first format group.
        QCOMPARE(pane.allVideoFormats().first().group, engine.videoFormatGroupList.first());
        QCOMPARE(
                pane.allVideoFormats().at(pane.defaultVideoFormatBtn()->currentIndex()).presetKey(),
                QStringLiteral("MP4-0"));
        QCOMPARE(
                pane.allAudioFormats().at(pane.defaultAudioFormatBtn()->currentIndex()).presetKey(),
                QStringLiteral("MP3-0"));

        QCOMPARE(pane.defaultCompressStradegyBtn()->currentIndex(), 0);
        QCOMPARE(pane.compressStrategyLabel()->text(),
                 qtTrId("Preference.General.CompressionStrategy.Tips1"));
        QCOMPARE(pane.defaultCompressModeBtn()->currentIndex(), 0);
        QCOMPARE(pane.compressModeLabel()->text(),
                 qtTrId("Preference.General.CompressionMode.Tips1"));
        // Built-in defaults: 30 s of preview, 2 video tasks and 5 audio tasks. The fields and the
        // steppers agree on each.
        QCOMPARE(pane.previewDurationStepper()->value(), 30);
        QCOMPARE(pane.previewDurationTextField()->text(), QStringLiteral("30 seconds"));
        QCOMPARE(pane.maxVideoTaskTextField()->text(), QStringLiteral("2"));
        QCOMPARE(pane.maxAudioTaskTextField()->text(), QStringLiteral("5"));
        QCOMPARE(pane.maxVideoTaskStepper()->value(), 2);
        QCOMPARE(pane.maxAudioTaskStepper()->value(), 5);
        QCOMPARE(pane.enableRootFolderBtn()->text(),
                 qtTrId("Preference.Permission.EnableHomeFolderBtn"));
        // Opening writes nothing.
        for (const QString &key : kSettingsKeys)
            QCOMPARE(ZVDefaults::readObject(key), std::nullopt);
    }

    void storedValuesAreShown()
    {
        // No preset has this key, so the pop-up falls back to index 0. The stored text stays as
        // written, as the next lines check.
        ZVSettings::setDefaultAudioFormat(QStringLiteral("No-such-preset"));
        ZVSettings::setDefaultCompressMode(1);
        ZVSettings::setKeepTimestamp(true);
        ZVSettings::setDefaultMaximumRunningAudioTasks(8);
        PreferenceGeneralVC &pane = openPane();
        QCOMPARE(pane.defaultAudioFormatBtn()->currentIndex(), 0);
        QCOMPARE(ZVSettings::defaultAudioFormat(), QStringLiteral("No-such-preset"));
        // Mode 1 selects the second explanation.
        QCOMPARE(pane.compressModeLabel()->text(),
                 qtTrId("Preference.General.CompressionMode.Tips2"));
        QVERIFY(pane.timestampBtn()->isChecked());
        QCOMPARE(pane.maxAudioTaskTextField()->text(), QStringLiteral("8"));
    }

    void checkBoxesWriteTheirSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("delete converted source") << SettingsKey::DeleteConvertOriginalFile;
        QTest::newRow("delete compressed source") << SettingsKey::DeleteCompressOriginalFile;
        QTest::newRow("keep file dates") << SettingsKey::KeepTimestamp;
    }

    void checkBoxesWriteTheirSettings()
    {
        QFETCH(QString, key);
        PreferenceGeneralVC &pane = openPane();
        // Maps each key to its box, so one data row clicks one box and checks that the other two
        // keys stay unwritten.
        const QMap<QString, QCheckBox *> boxes{
                {SettingsKey::DeleteConvertOriginalFile, pane.convertCompleteBtn()},
                {SettingsKey::DeleteCompressOriginalFile, pane.compressCompleteBtn()},
                {SettingsKey::KeepTimestamp, pane.timestampBtn()},
        };
        QTest::mouseClick(boxes.value(key), Qt::LeftButton);
        // Stored as a Boolean, and only under its own key.
        QCOMPARE(ZVDefaults::readObject(key), QVariant(true));
        for (const QString &other : boxes.keys())
            if (other != key)
                QCOMPARE(ZVDefaults::readObject(other), std::nullopt);
        QTest::mouseClick(boxes.value(key), Qt::LeftButton);
        // A second click stores false rather than clearing the key.
        QCOMPARE(ZVDefaults::readObject(key), QVariant(false));
    }

    void presetPopUpsStoreThePresetKey()
    {
        PreferenceGeneralVC &pane = openPane();
        // The last item, so the choice differs from the MP4-0 default at index 0.
        const int lastVideo = pane.defaultVideoFormatBtn()->count() - 1;
        ZV_STEP(choose(pane.defaultVideoFormatBtn(), lastVideo));
        const ZVTargetFormat &video = pane.allVideoFormats().at(lastVideo);
        // Stored as group, "-", id. The item text uses a space and the translated name instead.
        QCOMPARE(ZVSettings::defaultVideoFormat(), video.group + QLatin1Char('-') + video.id);
        QCOMPARE(pane.defaultVideoFormatBtn()->itemText(lastVideo),
                 video.group + QLatin1Char(' ') + qtTrId(video.name.toUtf8().constData()));

        ZV_STEP(choose(pane.defaultAudioFormatBtn(), 1));
        QCOMPARE(ZVSettings::defaultAudioFormat(), pane.allAudioFormats().at(1).presetKey());
        // Choosing an audio preset leaves the stored video key alone.
        QCOMPARE(ZVSettings::defaultVideoFormat(), video.presetKey());

        // The next opening selects what was stored.
        PreferenceGeneralVC &again = openPane();
        QCOMPARE(again.defaultVideoFormatBtn()->currentIndex(), lastVideo);
        QCOMPARE(again.defaultAudioFormatBtn()->currentIndex(), 1);
    }

    void compressPopUpsStoreTheirIndexAndExplain()
    {
        PreferenceGeneralVC &pane = openPane();
        ZV_STEP(choose(pane.defaultCompressStradegyBtn(), 1));
        // Stored as the chosen index. The -1 fallback tells an unwritten key apart from index 0.
        QCOMPARE(ZVDefaults::readInt(SettingsKey::DefaultCompressStrategy, -1), 1);
        QCOMPARE(pane.compressStrategyLabel()->text(),
                 qtTrId("Preference.General.CompressionStrategy.Tips2"));
        ZV_STEP(choose(pane.defaultCompressModeBtn(), 1));
        QCOMPARE(ZVDefaults::readInt(SettingsKey::DefaultCompressMode, -1), 1);
        QCOMPARE(pane.compressModeLabel()->text(),
                 qtTrId("Preference.General.CompressionMode.Tips2"));
        // Choosing index 0 writes 0 and brings back the first explanation, so the default is
        // stored explicitly too.
        ZV_STEP(choose(pane.defaultCompressStradegyBtn(), 0));
        QCOMPARE(ZVDefaults::readInt(SettingsKey::DefaultCompressStrategy, -1), 0);
        QCOMPARE(pane.compressStrategyLabel()->text(),
                 qtTrId("Preference.General.CompressionStrategy.Tips1"));
    }

    void steppersStayInTheirRanges_data()
    {
        QTest::addColumn<int>("stepper");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // Bounds per stepper: preview 10 to 300, video tasks 1 to 5, audio tasks 1 to 10.
        QTest::newRow("preview") << 0 << SettingsKey::DefaultPreviewDuration << 10 << 300;
        QTest::newRow("video tasks") << 1 << SettingsKey::DefaultMaximumRunningVideoTasks << 1 << 5;
        QTest::newRow("audio tasks")
                << 2 << SettingsKey::DefaultMaximumRunningAudioTasks << 1 << 10;
    }

    void steppersStayInTheirRanges()
    {
        QFETCH(int, stepper);
        QFETCH(QString, key);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        PreferenceGeneralVC &pane = openPane();
        // The data row's stepper column indexes into this list.
        PreferenceStepper *control = QList<PreferenceStepper *>{pane.previewDurationStepper(),
                                                                pane.maxVideoTaskStepper(),
                                                                pane.maxAudioTaskStepper()}
                                             .at(stepper);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_PageDown); // ten steps at a time
        // Forty more steps down from wherever PageDown left it must clamp at the minimum, not go
        // past it. Each change is written as it happens.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(control, Qt::Key_Down);
        QCOMPARE(control->value(), minimum);
        QCOMPARE(ZVDefaults::readInt(key, -1), minimum);

        // One step up stores minimum + 1, which shows every step is stored and not only the final
        // value.
        QTest::keyClick(control, Qt::Key_Up);
        QCOMPARE(ZVDefaults::readInt(key, -1), minimum + 1);
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(control, Qt::Key_PageUp);
        // Forty page steps up must clamp at the maximum.
        QCOMPARE(control->value(), maximum);
        QCOMPARE(ZVDefaults::readInt(key, -1), maximum);

        const QString shown = stepper == 0   ? pane.previewDurationTextField()->text()
                              : stepper == 1 ? pane.maxVideoTaskTextField()->text()
                                             : pane.maxAudioTaskTextField()->text();
        // The text field only has to start with the number, since the preview field adds a unit
        // ("30 seconds" at the default).
        QVERIFY2(shown.startsWith(QString::number(maximum)), qPrintable(shown));
    }

    void typedCountsAreCheckedAtEachKeystroke_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -1: nothing stored, the stepper's value comes back
        // Video counts allow 1 to 5, so 7 is refused. Audio allows up to 10, so the next two rows
        // keep 7 and 10.
        QTest::newRow("video 7 is out of range") << false << "7" << -1;
        QTest::newRow("audio 7") << true << "7" << 7;
        QTest::newRow("audio 10") << true << "10" << 10;
        QTest::newRow("video 4") << false << "4" << 4;
        // Checked at each keystroke, a sign alone is already refused.
        QTest::newRow("video with a sign") << false << "+4" << -1;
        // 0 is below both minimums. Letters and a cleared field are refused as well.
        QTest::newRow("video 0") << false << "0" << -1;
        QTest::newRow("audio letters") << true << "x" << -1;
        QTest::newRow("cleared") << false << "" << -1;
    }

    void typedCountsAreCheckedAtEachKeystroke()
    {
        QFETCH(bool, audio);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        PreferenceGeneralVC &pane = openPane();
        QLineEdit *field = audio ? pane.maxAudioTaskTextField() : pane.maxVideoTaskTextField();
        QSpinBox *stepper = audio ? pane.maxAudioTaskStepper() : pane.maxVideoTaskStepper();
        const QString key = audio ? SettingsKey::DefaultMaximumRunningAudioTasks
                                  : SettingsKey::DefaultMaximumRunningVideoTasks;
        // The default count: 2 for video and 5 for audio. Refused input must lead back to this
        // value.
        const int before = stepper->value();

        ZV_STEP(typeInto(field, typed));
        // A refused entry must put the stepper's value back into the field. The key must also end
        // up holding that value, since readInt's -1 fallback would otherwise fail the last
        // comparison.
        const int expected = stored < 0 ? before : stored;
        QCOMPARE(field->text(), QString::number(expected));
        QCOMPARE(stepper->value(), expected);
        QCOMPARE(ZVDefaults::readInt(key, -1), expected);
    }

    void outputFolderChoice()
    {
        PreferenceGeneralVC &pane = openPane();
        const QString movies = homeFolder(QStringLiteral("Movies"));

        // Cancelled: nothing stored, the pop-up back on its item.
        ZV_STEP(choose(pane.defaultTargetFolderBtn(), PreferenceGeneralVC::ChooseFolderItem));
        QCOMPARE(m_chooser.requests.size(), 1);
        QCOMPARE(ZVDefaults::readObject(SettingsKey::DefaultTargetFolder), std::nullopt);
        QCOMPARE(pane.defaultTargetFolderBtn()->currentIndex(), 0);

        m_chooser.answer = movies;
        ZV_STEP(choose(pane.defaultTargetFolderBtn(), PreferenceGeneralVC::ChooseFolderItem));
        QCOMPARE(ZVSettings::defaultTargetFolder(), movies);
        // A chosen folder is also added to the bookmarks, is offered as item 1 under its "~" form,
        // and gets an open button.
        QVERIFY(ZVBookMarkCacher::shared().currentBookMarks().contains(movies));
        QCOMPARE(pane.defaultTargetFolderBtn()->currentIndex(), 1);
        QVERIFY(pane.isSelectedFolderItemVisible());
        QCOMPARE(pane.defaultTargetFolderBtn()->itemText(1), QStringLiteral("~/Movies"));
        QVERIFY(pane.openTargetFolderBtn()->isVisible());

        // Next to the source: the empty text is stored, the chosen folder stays offered.
        ZV_STEP(choose(pane.defaultTargetFolderBtn(), PreferenceGeneralVC::DefaultFolderItem));
        // readString gives the empty text, which shows an explicit empty value is stored for "next
        // to the source".
        QCOMPARE(ZVDefaults::readString(SettingsKey::DefaultTargetFolder), QString());
        QVERIFY(!pane.openTargetFolderBtn()->isVisible());
        QVERIFY(pane.isSelectedFolderItemVisible());

        // Picking the offered folder again stores it without asking the chooser. The request count
        // stays at 2 below.
        ZV_STEP(choose(pane.defaultTargetFolderBtn(), PreferenceGeneralVC::SelectedFolderItem));
        QCOMPARE(ZVSettings::defaultTargetFolder(), movies);

        QTest::mouseClick(pane.openTargetFolderBtn(), Qt::LeftButton);
        // The open button passes the stored folder's URL to the launcher.
        QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl::fromLocalFile(movies)});
        QCOMPARE(m_chooser.requests.size(), 2);
    }

    void missingOutputFolderIsChosenAgain()
    {
        const QString gone = homeFolder(QStringLiteral("Gone"));
        ZVSettings::setDefaultTargetFolder(gone);
        PreferenceGeneralVC &pane = openPane();
        // The folder is removed after the pane opened, so the pane still shows it when the button
        // is clicked.
        QVERIFY(QDir(gone).removeRecursively());
        const QString other = homeFolder(QStringLiteral("Other"));
        m_chooser.answer = other;

        // With the folder gone, the open button asks for a folder instead of launching, and stores
        // the answer.
        QTest::mouseClick(pane.openTargetFolderBtn(), Qt::LeftButton);
        QVERIFY(m_launcher.opened.isEmpty());
        QCOMPARE(m_chooser.requests.size(), 1);
        QCOMPARE(ZVSettings::defaultTargetFolder(), other);
    }

    // The stored folder cannot be written and the user picks it again; then nothing opens it:
    // each time the pane says so, naming the folder.
    void unwritableOrUnopenedFolderSaysSo()
    {
        QTemporaryDir parent;
        const QString locked = zvtest::unwritableFolder(parent.path());
        const auto unlock = qScopeGuard([&] { zvtest::unlockFolder(parent.path()); });
        ZVSettings::setDefaultTargetFolder(locked);
        PreferenceGeneralVC &pane = openPane();
        // Messages name the folder in native separator form.
        const QString named = QDir::toNativeSeparators(locked);

        m_chooser.answer = locked;
        // Choosing the locked folder again still stores it. The pane shows the HUD message instead
        // of refusing the choice.
        ZV_STEP(choose(pane.defaultTargetFolderBtn(), PreferenceGeneralVC::ChooseFolderItem));
        QCOMPARE(m_chooser.requests.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(zvtest::hudTexts(&pane),
                                  QStringList{qtTrId("HUDMsg.FolderNotWritable").arg(named)},
                                  30000);
        QCOMPARE(ZVSettings::defaultTargetFolder(), locked);

        // The launcher now reports failure but still records the URL, so the HUD message is the
        // only sign of the failure. The guard turns success back on afterwards.
        m_launcher.succeeds = false;
        const auto opens = qScopeGuard([this] { m_launcher.succeeds = true; });
        QTest::mouseClick(pane.openTargetFolderBtn(), Qt::LeftButton);
        QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl::fromLocalFile(locked)});
        QTRY_COMPARE_WITH_TIMEOUT(zvtest::hudTexts(&pane),
                                  QStringList{qtTrId("HUDMsg.RevealFailed").arg(named)},
                                  30000);
    }

    void displayPathAbbreviatesTheHomeFolderOnly()
    {
        const QString home = QDir::homePath();
        // Only a prefix that ends at a folder boundary is shortened: home itself becomes "~", home
        // plus "x" does not match, and a home path nested under /srv stays as it is.
        QCOMPARE(PreferenceGeneralVC::displayPath(home + QStringLiteral("/Movies/a")),
                 QStringLiteral("~/Movies/a"));
        QCOMPARE(PreferenceGeneralVC::displayPath(home), QStringLiteral("~"));
        QCOMPARE(PreferenceGeneralVC::displayPath(home + QStringLiteral("x/Movies")),
                 home + QStringLiteral("x/Movies"));
        QCOMPARE(PreferenceGeneralVC::displayPath(QStringLiteral("/srv") + home),
                 QStringLiteral("/srv") + home);
    }

    void wholeDiskGrantAndWithdrawal()
    {
        PreferenceGeneralVC &pane = openPane();
        // The whole-disk grant is a "/" entry in the bookmarks.
        const auto granted = [] {
            return ZVBookMarkCacher::shared().currentBookMarks().contains(QStringLiteral("/"));
        };

        // Another folder than the whole disk grants nothing.
        m_chooser.answer = QDir::homePath();
        QTest::mouseClick(pane.enableRootFolderBtn(), Qt::LeftButton);
        QVERIFY(!granted());
        // Each grant request starts the chooser at "/" and shows the permission prompt as its
        // confirm text.
        QCOMPARE(m_chooser.requests.last().startFolder, QStringLiteral("/"));
        QCOMPARE(m_chooser.requests.last().confirmText, qtTrId("Preference.Permission.Prompt"));
        QCOMPARE(pane.enableRootFolderBtn()->text(),
                 qtTrId("Preference.Permission.EnableHomeFolderBtn"));

        m_chooser.answer = QStringLiteral("/");
        // Only the answer "/" grants access, and the button then switches to its withdraw text.
        QTest::mouseClick(pane.enableRootFolderBtn(), Qt::LeftButton);
        QVERIFY(granted());
        QCOMPARE(pane.enableRootFolderBtn()->text(),
                 qtTrId("Preference.Permission.DisableHomeFolderBtn"));

        // Withdrawing does not ask the chooser, so only the two grant clicks made requests.
        QTest::mouseClick(pane.enableRootFolderBtn(), Qt::LeftButton);
        QVERIFY(!granted());
        QCOMPARE(m_chooser.requests.size(), 2);
        QCOMPARE(pane.enableRootFolderBtn()->text(),
                 qtTrId("Preference.Permission.EnableHomeFolderBtn"));
    }

    void oneWindowShownOnEveryRequest()
    {
        // No window is left from earlier tests, so this call creates the single instance.
        QVERIFY(!PreferenceWindowController::instance());
        PreferenceWindowController *first = PreferenceWindowController::showPreferences();
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), qtTrId("Preference.Main.Title"));
        first->close();

        // Shown again, it reflects what changed meanwhile.
        ZVSettings::setDefaultTargetFolder(homeFolder(QStringLiteral("Music")));
        PreferenceWindowController *second = PreferenceWindowController::showPreferences();
        // Closing keeps the instance, and the next request returns the same window.
        QCOMPARE(second, first);
        QVERIFY(second->isVisible());
        QCOMPARE(second->generalPane()->defaultTargetFolderBtn()->currentIndex(), 1);
        delete second;
    }

    // The pane sits in a dialog: Return there must not reach a button of the pane.
    void returnInACountFieldOnlyAppliesTheNumber()
    {
        // A stored folder makes the open button visible, so a Return that reached the pane's
        // buttons would show up in the launcher or chooser record.
        ZVSettings::setDefaultTargetFolder(homeFolder(QStringLiteral("Movies")));
        PreferenceWindowController *window = PreferenceWindowController::showPreferences();
        PreferenceGeneralVC *pane = window->generalPane();
        pane->setFolderChooser(&m_chooser);
        QVERIFY(pane->openTargetFolderBtn()->isVisible());
        for (QLineEdit *field : {pane->maxVideoTaskTextField(), pane->maxAudioTaskTextField()}) {
            typeInto(field, QStringLiteral("3"));
            // Return after typing commits the number without closing the dialog or pressing one of
            // its buttons.
            QTest::keyClick(field, Qt::Key_Return);
        }
        // Both counts are stored as 3, and neither launcher nor chooser was touched.
        QCOMPARE(ZVSettings::defaultMaximumRunningVideoTasks(), 3);
        QCOMPARE(ZVSettings::defaultMaximumRunningAudioTasks(), 3);
        QVERIFY(m_launcher.opened.isEmpty());
        QVERIFY(m_chooser.requests.isEmpty());
        QVERIFY(window->isVisible());
        delete window;
    }
};

ZV_TEST_MAIN(tst_Preferences)
#include "tst_Preferences.moc"
