/*
 * Drives the main screen's Modify All menu through real clicks and key presses. Each test builds a
 * fresh bench of the main view and its task pages, fills a page with made-up tasks and ticks rows.
 * It then opens the menu and works the format picker or editor that appears. The tests check which
 * items the menu offers for a given selection and set of statuses, and that a confirmed choice
 * lands only on the tasks of the page that opened the menu. Three reference presets are read once
 * from the engine's catalogue before any test runs, while the bench is rebuilt before each test
 * and dropped after it.
 */
#include "support/MainScreenBench.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/FormatTabView.h"
#include "formats/SelectFormatVC.h"
#include "kit/FlatButton.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskTableCellView.h"
#include "shell/MainViewController.h"
#include "shell/ModifyAllMenu.h"
#include "shell/TaskBulkActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QUuid>

using Formats = QList<ZVTargetFormat>;

namespace {

// Looks up the group whose name sits at position group in order and returns its first preset.
// QList::first needs a non-empty list, so the catalogue must hold at least one preset in that
// group.
ZVTargetFormat firstPreset(const ZVFormatGroups &groups, const QStringList &order, int group)
{
    return groups.value(order.at(group)).first();
}

// Gives each task a fresh unique id so rows never collide. The original and media URLs share one
// local path that need not exist, since only the table and the menu read the task here.
ZVTask taskWith(ZVTaskType type, const ZVTargetFormat &format, ZVTaskStatus status)
{
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.type = type;
    task.originalUrl = task.media.url = QUrl::fromLocalFile(QStringLiteral("/nowhere/a.mp4"));
    task.format = format;
    task.status = status;
    return task;
}

} // namespace

class tst_ModifyAll : public QObject
{
    Q_OBJECT

    std::unique_ptr<zvtest::MainScreenBench> m_bench;
    // These pointers are borrowed from m_bench and dangle once cleanup resets it; init reassigns
    // them before every test.
    MainViewController *m_main = nullptr;
    ConvertVideoViewController *m_convert = nullptr;
    ConvertAudioViewController *m_convertAudio = nullptr;
    MergeVideoViewController *m_merge = nullptr;
    // These hold the first preset of video groups 0 and 1 and of audio group 0, filled by
    // initTestCase.
    ZVTargetFormat m_mp4;
    ZVTargetFormat m_other;
    ZVTargetFormat m_mp3;

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    ModifyAllMenu &modifyAll()
    {
        // This relies on the main view's bulk actions object being a TaskBulkActions, because the
        // cast result is dereferenced without a check.
        return dynamic_cast<TaskBulkActions *>(m_main->bulkTaskActions())->modifyAllMenu();
    }

    // Puts tasks on a page, the ones marked selected with their rows' check boxes.
    void
    fill(TaskViewController *screen, const QList<ZVTask> &tasks, const QList<bool> &selected = {})
    {
        // The page's list is replaced in place and the table reloaded, so row views exist before
        // their check boxes are clicked. Selecting the page's menu row makes Modify All act on
        // this page; entries missing from selected leave their rows unticked.
        screen->tasks() = tasks;
        screen->reloadTable();
        m_main->selectMenuRow(MainViewController::rowOfTaskType(screen->taskType()));
        for (qsizetype i = 0; i < selected.size(); ++i) {
            if (selected.at(i))
                screen->rowView(i)->selectTaskBtn()->click();
        }
    }

    // Clicks Modify All; the titles of the menu that opened, or nothing.
    std::optional<QStringList> openMenu()
    {
        QMenu *menu = modifyAll().modifyAllMenu();
        // Hiding first means a visible menu after the click can only come from this click, not
        // from an earlier opening.
        menu->hide();
        QTest::mouseClick(m_main->modifyAllBtn(), Qt::LeftButton);
        if (!menu->isVisible())
            return std::nullopt;
        QStringList titles;
        for (QAction *action : menu->actions())
            titles << action->text();
        return titles;
    }

    void choose(QAction *action)
    {
        QMenu *menu = modifyAll().modifyAllMenu();
        // Clicks the centre of the action's rectangle, so the menu must still be open from a
        // preceding openMenu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // Steps the video editor's bit rate to the next choice and confirms; the edited format.
    static ZVTargetFormat editBitRateAndConfirm(EditVideoFormatVC *editor)
    {
        QComboBox *bitRate = editor->videoBitratePopupBtn();
        // Focus sends the Down key to the combo box, which moves it one choice on. The format is
        // read after the key press and before confirming, so it carries the edit.
        bitRate->setFocus();
        QTest::keyClick(bitRate, Qt::Key_Down);
        const ZVTargetFormat edited = *editor->videoFormat();
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        return edited;
    }

    static QStringList bothItems()
    {
        // Uses the same translation ids as the menu, in the order openMenu is expected to list
        // them: select, then edit.
        return {qtTrId("ModifyAll.Menu.SelectFormat"), qtTrId("ModifyAll.Menu.EditFormat")};
    }

private slots:
    void initTestCase()
    {
        const ZVDefaultFormat &catalogue = engine().defaultFormat();
        m_mp4 = firstPreset(catalogue.video, engine().videoFormatGroupList, 0);
        m_other = firstPreset(catalogue.video, engine().videoFormatGroupList, 1);
        m_mp3 = firstPreset(catalogue.audio, engine().audioFormatGroupList, 0);
        // Several tests expect a visible change between these two presets, so they must not
        // compare equal.
        QVERIFY(!(m_mp4 == m_other));
    }

    void init()
    {
        m_bench = std::make_unique<zvtest::MainScreenBench>();
        m_main = m_bench->main;
        m_convert = m_bench->convert;
        m_convertAudio = m_bench->convertAudio;
        m_merge = m_bench->merge;
    }

    void cleanup() { m_bench.reset(); }

    void allFormatsEqual_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<bool>("equal");

        // This copy changes only the name, group, type and encoder, yet the "names and groups
        // differ" row still expects equality, so allFormatsEqual ignores these fields.
        ZVTargetFormat renamed = m_mp4;
        renamed.name = QStringLiteral("Other name");
        renamed.group = QStringLiteral("Other group");
        renamed.type = ZVFormatType::DeviceFormat;
        renamed.videoSelectedEncoder = QStringLiteral("other");
        ZVTargetFormat faster = m_mp4;
        // value_or(0) guarantees a difference even when no bit rate is set. For example, an unset
        // rate becomes 1000 against none.
        faster.videoBitRate = m_mp4.videoBitRate.value_or(0) + 1000;
        ZVTargetFormat noSampleRate = m_mp4;
        // An unset sample rate set against 44100 must count as a difference, not as a match.
        noSampleRate.audioSampleRate.reset();
        ZVTargetFormat sampleRate = m_mp4;
        sampleRate.audioSampleRate = ZVAudioSampleRate::SampleRate44100;

        // Empty and single-format lists both count as equal.
        QTest::newRow("none") << Formats{} << true;
        QTest::newRow("one") << Formats{m_mp4} << true;
        QTest::newRow("names and groups differ") << Formats{m_mp4, renamed, m_mp4} << true;
        QTest::newRow("bit rates differ") << Formats{m_mp4, faster} << false;
        // A mismatch only at the end checks that the comparison covers the whole list.
        QTest::newRow("the last differs") << Formats{m_mp4, m_mp4, m_other} << false;
        QTest::newRow("a value against none") << Formats{noSampleRate, sampleRate} << false;
    }

    void allFormatsEqual()
    {
        QFETCH(Formats, formats);
        QFETCH(bool, equal);
        QCOMPARE(ModifyAllMenu::allFormatsEqual(formats), equal);
    }

    void theMenuFollowsThePageAndTheSelection()
    {
        ZVTargetFormat renamed = m_mp4;
        renamed.name = QStringLiteral("Renamed");
        // Rows 0 and 1 differ only by name, so both items are offered even though row 1 is
        // Completed. Row 2 starts unticked.
        fill(m_convert,
             {taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::ConvertVideo, renamed, ZVTaskStatus::Completed),
              taskWith(ZVTaskType::ConvertVideo, m_other, ZVTaskStatus::Ready)},
             {true, true, false});
        QCOMPARE(openMenu(), bothItems());

        // Rebuilt on each opening: a third, different format takes the editor away.
        m_convert->rowView(2)->selectTaskBtn()->click();
        QCOMPARE(openMenu(), QStringList{qtTrId("ModifyAll.Menu.SelectFormat")});

        // Nothing opens while every selected task runs or previews; one Ready task is enough.
        m_convert->tasks()[0].status = ZVTaskStatus::Running;
        m_convert->tasks()[1].status = ZVTaskStatus::Previewing;
        m_convert->tasks()[2].status = ZVTaskStatus::Running;
        QCOMPARE(openMenu(), std::nullopt);
        m_convert->tasks()[2].status = ZVTaskStatus::Failed;
        QVERIFY(openMenu());

        // The merge page offers both while no part runs, whatever the formats.
        fill(m_merge,
             {taskWith(ZVTaskType::MergeVideo, m_mp4, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::MergeVideo, m_other, ZVTaskStatus::Completed)});
        QCOMPARE(openMenu(), bothItems());
        m_merge->tasks()[1].status = ZVTaskStatus::Running;
        QCOMPARE(openMenu(), std::nullopt);
    }

    // Row 1 stays unticked and must keep m_mp4, while the Completed row 2 is ticked and must still
    // take the choice.
    void aPickedPresetGoesToEverySelectedTask()
    {
        fill(m_convert,
             {taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Completed)},
             {true, false, true});
        QVERIFY(openMenu());
        choose(modifyAll().selectFormatAction());
        SelectFormatVC *picker = modifyAll().selectFormatVC();
        QVERIFY(picker && picker->isShown());
        // The picker opens inside the main view, in general video mode and not in merge mode.
        QCOMPARE(picker->view()->parentWidget(), m_main);
        QVERIFY(picker->isGeneralSelection());
        QCOMPARE(picker->mediaType(), ZVMediaType::Video);
        QVERIFY(!picker->isMerge());

        FormatRightMenuTable *presets = picker->videoFormatView()->rightMenuTableView();
        // Two presets are needed to click the second one, which is then checked to differ from the
        // tasks' current format.
        QVERIFY(presets->dataList().size() > 1);
        QTest::mouseClick(presets->viewport(),
                          Qt::LeftButton,
                          {},
                          presets->visualItemRect(presets->item(1)).center());
        const ZVTargetFormat chosen = presets->dataList().at(1);
        QVERIFY(!(chosen == m_mp4));
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QVERIFY(!picker->isShown());

        const QList<ZVTask> &tasks = m_convert->tasks();
        QCOMPARE(tasks.at(0).format, chosen);
        QCOMPARE(tasks.at(1).format, m_mp4);
        QCOMPARE(tasks.at(2).format, chosen);
    }

    void theSharedFormatIsEditedForAll()
    {
        // Both ticked tasks share m_mp4, so the editor opens on it and its result goes to both.
        fill(m_convert,
             {taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready)},
             {true, true});
        QCOMPARE(openMenu(), bothItems());
        choose(modifyAll().editFormatAction());
        EditVideoFormatVC *editor = modifyAll().editFormatVC();
        QVERIFY(editor && editor->isShown());
        QCOMPARE(editor->videoFormat(), m_mp4);
        const ZVTargetFormat edited = editBitRateAndConfirm(editor);
        QVERIFY(!(edited == m_mp4));
        for (const ZVTask &task : std::as_const(m_convert->tasks()))
            QCOMPARE(task.format, edited);

        // Convert-video tasks on an audio preset get the audio editor, and its result.
        fill(m_convert,
             {taskWith(ZVTaskType::ConvertVideo, m_mp3, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::ConvertVideo, m_mp3, ZVTaskStatus::Ready)},
             {true, true});
        QVERIFY(openMenu());
        choose(modifyAll().editFormatAction());
        EditAudioFormatVC *audioEditor = modifyAll().editAudioFormatVC();
        QVERIFY(audioEditor && audioEditor->isShown());
        QVERIFY(audioEditor->fromVideo());
        QCOMPARE(audioEditor->audioFormat(), m_mp3);
        QTest::mouseClick(audioEditor->confirmButton(), Qt::LeftButton);
        for (const ZVTask &task : std::as_const(m_convert->tasks()))
            QCOMPARE(task.format, m_mp3);
    }

    void theMergePagePicksVideoPresetsOnly()
    {
        // Unticked merge parts are all affected; the first part is m_other and the second m_mp4.
        fill(m_merge,
             {taskWith(ZVTaskType::MergeVideo, m_other, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::MergeVideo, m_mp4, ZVTaskStatus::Ready)});
        QVERIFY(openMenu());
        choose(modifyAll().selectFormatAction());
        SelectFormatVC *picker = modifyAll().selectFormatVC();
        // In merge mode the picker stays on the video format type and disables segment 1. Cancel
        // then closes it without changing anything.
        QVERIFY(picker->isMerge());
        QCOMPARE(picker->currentSelectedFormatType(), ZVFormatType::VideoFormat);
        QVERIFY(!picker->formatTypeSegment()->isSegmentEnabled(1));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);

        QVERIFY(openMenu());
        choose(modifyAll().editFormatAction());
        // The editor opens on the first part's format. Confirming it unchanged gives every part
        // m_other, including the one that held m_mp4.
        QCOMPARE(modifyAll().editFormatVC()->videoFormat(), m_other);
        QTest::mouseClick(modifyAll().editFormatVC()->confirmButton(), Qt::LeftButton);
        for (const ZVTask &task : std::as_const(m_merge->tasks()))
            QCOMPARE(task.format, m_other);
    }

    // Both task screens follow the same announcement; each applies only what its own page's
    // Modify All chose, by the picker or by the editor.
    void aChoiceReachesOnlyThePageThatOpenedIt()
    {
        // The convert page is filled last, so its menu row is the one selected when Modify All
        // opens.
        fill(m_merge,
             {taskWith(ZVTaskType::MergeVideo, m_other, ZVTaskStatus::Ready),
              taskWith(ZVTaskType::MergeVideo, m_other, ZVTaskStatus::Ready)});
        fill(m_convert, {taskWith(ZVTaskType::ConvertVideo, m_mp4, ZVTaskStatus::Ready)}, {true});

        // The convert-video page picks an audio preset: its task takes it, the merge parts not.
        QVERIFY(openMenu());
        choose(modifyAll().selectFormatAction());
        SelectFormatVC *picker = modifyAll().selectFormatVC();
        // Clicking segment 1 switches the picker to its audio tab, where it preselects the preset
        // with m_mp3's key. Presets are compared by key here rather than as whole formats.
        QTest::mouseClick(picker->formatTypeSegment(),
                          Qt::LeftButton,
                          {},
                          picker->formatTypeSegment()->segmentFrame(1).center().toPoint());
        QCOMPARE(picker->selectedTabIdentifier(), QStringLiteral("AudioItem"));
        QCOMPARE(picker->selectedFormat()->presetKey(), m_mp3.presetKey());
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(m_convert->tasks().at(0).format.presetKey(), m_mp3.presetKey());
        for (const ZVTask &part : std::as_const(m_merge->tasks()))
            QCOMPARE(part.format, m_other);

        // The merge page picks a video preset, then edits it: the convert-video task, hidden on
        // its page, keeps its own.
        m_main->selectMenuRow(MainViewController::rowOfTaskType(ZVTaskType::MergeVideo));
        QVERIFY(openMenu());
        choose(modifyAll().selectFormatAction());
        // This reuses the picker pointer from the first opening, so the test relies on the same
        // picker object being shown again.
        FormatRightMenuTable *presets = picker->videoFormatView()->rightMenuTableView();
        QTest::mouseClick(presets->viewport(),
                          Qt::LeftButton,
                          {},
                          presets->visualItemRect(presets->item(1)).center());
        const ZVTargetFormat chosen = presets->dataList().at(1);
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        for (const ZVTask &part : std::as_const(m_merge->tasks()))
            QCOMPARE(part.format, chosen);
        QCOMPARE(m_convert->tasks().at(0).format.presetKey(), m_mp3.presetKey());

        QVERIFY(openMenu());
        choose(modifyAll().editFormatAction());
        EditVideoFormatVC *editor = modifyAll().editFormatVC();
        // The edit starts from the preset just chosen for the merge parts, so it differs from
        // chosen and not merely from the original.
        const ZVTargetFormat edited = editBitRateAndConfirm(editor);
        QVERIFY(!(edited == chosen));
        for (const ZVTask &part : std::as_const(m_merge->tasks()))
            QCOMPARE(part.format, edited);
        QCOMPARE(m_convert->tasks().at(0).format.presetKey(), m_mp3.presetKey());

        // Back on the convert-video page, the editor it opens changes no merge part.
        m_main->selectMenuRow(MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo));
        QVERIFY(openMenu());
        choose(modifyAll().editFormatAction());
        EditAudioFormatVC *audioEditor = modifyAll().editAudioFormatVC();
        QVERIFY(audioEditor && audioEditor->isShown());
        QTest::mouseClick(audioEditor->confirmButton(), Qt::LeftButton);
        for (const ZVTask &part : std::as_const(m_merge->tasks()))
            QCOMPARE(part.format, edited);
    }
};

ZV_TEST_MAIN(tst_ModifyAll)
#include "tst_ModifyAll.moc"
