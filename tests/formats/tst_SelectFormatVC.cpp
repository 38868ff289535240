/*
 * Checks the format picker on its own inside a bare host: which notification a confirm posts and
 * with which preset, which kinds of preset a task's media allows, how each showing starts again
 * from the first group and preset, and what the list rows read. Each test builds a SelectFormatVC,
 * shows it with show(), works it with clicks and reads the result from an AnnouncementRecorder
 * made before those clicks. The preset helper reads the expected preset from the catalogue by tab,
 * group row and preset row, so each check compares the picker with the catalogue rather than with
 * fixed names.
 */
#include "support/TestMain.h"

#include "FormatTestDriver.h"

#include "engine/ZVConverterManager.h"
#include "formats/FormatLeftMenuTable.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/FormatRowDelegate.h"
#include "formats/FormatTabView.h"
#include "formats/SelectFormatVC.h"

#include <QStackedWidget>

using namespace zvtest;

class tst_SelectFormatVC : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_host = makeHost(); }
    void cleanup() { m_host.reset(); }

    void pickingAPresetAnnouncesIt_data();
    void pickingAPresetAnnouncesIt();
    void segmentsFollowTheMediaAndTheList_data();
    void segmentsFollowTheMediaAndTheList();
    void reopeningStartsFromTheFirstGroupAndPreset();
    void cancelAndEmptyConfirmAnnounceNothing();
    void aTaskRemovedWhileOpenGetsNothing();
    void rowsShowTheCatalogueTexts();
    void anotherPickersGroupChoiceDoesNotLeakIntoTheNextShowing();
    void aReopenedTabShowsThePresetsOfTheGroupItHighlights_data();
    void aReopenedTabShowsThePresetsOfTheGroupItHighlights();

private:
    void show(SelectFormatVC &picker)
    {
        // Settles after showIn so that the lists are filled and laid out before the first click.
        picker.showIn(m_host.get());
        settle();
    }
    static ZVTargetFormat preset(ZVFormatType tab, int groupRow, int presetRow)
    {
        const ZVConverterManager &engine = ZVConverterManager::shared();
        const QStringList groups[] = {engine.videoFormatGroupList,
                                      engine.audioFormatGroupList,
                                      engine.deviceFormatGroupList,
                                      engine.socialFormatGroupList};
        // rawValue(tab) indexes the array, so its order must follow the raw values of
        // ZVFormatType. For example, tab 2 with group row 1 and preset row 0 takes the first
        // preset of the second name in deviceFormatGroupList.
        return FormatTabView::presetsOfGroup(tab, groups[rawValue(tab)].at(groupRow)).at(presetRow);
    }

    std::unique_ptr<QWidget> m_host;
};

void tst_SelectFormatVC::pickingAPresetAnnouncesIt_data()
{
    // general marks a picker for all tasks rather than one task's row. It decides between the
    // General and the single-task notifications.
    QTest::addColumn<bool>("general");
    QTest::addColumn<int>("media");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("groupRow");
    QTest::addColumn<int>("presetRow");
    QTest::addColumn<QString>("notification");

    using N = QString;
    // The notification follows the task's media and the general flag, not the tab: "audio preset
    // for a video task" picks from tab 1 but still expects VideoFormatEdited.
    const int video = int(ZVMediaType::Video), audio = int(ZVMediaType::Audio);
    QTest::newRow("video tab, one task")
            << false << video << false << 0 << 2 << 0 << N(ZVNotificationName::VideoFormatEdited);
    QTest::newRow("video tab, all tasks") << true << video << false << 0 << 0 << 1
                                          << N(ZVNotificationName::VideoGeneralFormatEdited);
    QTest::newRow("merge list") << true << video << true << 0 << 1 << 0
                                << N(ZVNotificationName::VideoGeneralFormatEdited);
    QTest::newRow("audio tab, audio task")
            << false << audio << false << 1 << 1 << 0 << N(ZVNotificationName::AudioFormatEdited);
    QTest::newRow("audio tab, all audio tasks") << true << audio << false << 1 << 0 << 2
                                                << N(ZVNotificationName::AudioGeneralFormatEdited);
    QTest::newRow("audio preset for a video task")
            << false << video << false << 1 << 0 << 0 << N(ZVNotificationName::VideoFormatEdited);
    QTest::newRow("audio preset for all video tasks")
            << true << video << false << 1 << 2 << 0
            << N(ZVNotificationName::VideoGeneralFormatEdited);
    QTest::newRow("device tab") << false << video << false << 2 << 1 << 0
                                << N(ZVNotificationName::VideoFormatEdited);
    QTest::newRow("social tab, all tasks") << true << video << false << 3 << 0 << 0
                                           << N(ZVNotificationName::VideoGeneralFormatEdited);
}

void tst_SelectFormatVC::pickingAPresetAnnouncesIt()
{
    QFETCH(bool, general);
    QFETCH(int, media);
    QFETCH(bool, merge);
    QFETCH(int, tab);
    QFETCH(int, groupRow);
    QFETCH(int, presetRow);
    QFETCH(QString, notification);

    // The general flag is given at construction. The media type, merge flag and starting kind are
    // set before show() so the first showing uses them.
    SelectFormatVC picker(general);
    picker.setMediaType(ZVMediaType(media));
    picker.setIsMerge(merge);
    picker.setCurrentSelectedFormatType(media == int(ZVMediaType::Audio)
                                                ? ZVFormatType::AudioFormat
                                                : ZVFormatType::VideoFormat);
    // A single-task picker needs a task id and an existence check. This check always answers true,
    // so the confirm is never dropped for a missing task.
    if (!general)
        picker.setTask(QStringLiteral("task-1"), [](const QString &) { return true; });
    show(picker);
    QVERIFY(picker.isShown());

    AnnouncementRecorder heard;
    clickSegment(picker.formatTypeSegment(), tab);
    QCOMPARE(picker.selectedTabIdentifier(), SelectFormatVC::kTabIdentifiers.at(tab));
    FormatTabView *tabView = picker.tabView(ZVFormatType(tab));
    // Clicking a group reloads the preset list, so the preset row is clicked only after the group
    // row.
    ZV_STEP(clickRow(tabView->leftMenuTableView(), groupRow));
    ZV_STEP(clickRow(tabView->rightMenuTableView(), presetRow));
    ZV_STEP(click(picker.confirmButton()));

    // The recorder is created after show(), so only the confirm below is counted.
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().name, notification);
    const ZVTargetFormat expected = preset(ZVFormatType(tab), groupRow, presetRow);
    const ZVTargetFormat got = heard.list.first().format();
    QCOMPARE(got.presetKey(), expected.presetKey());
    QCOMPARE(got.type, expected.type);
    // For a video preset the encoder fields hold comma-separated lists, and the announced choice
    // is the first entry: "H.264,HEVC" gives "H.264".
    if (expected.type == ZVFormatType::VideoFormat) {
        // The first of the listed encoders is the one chosen.
        QVERIFY(expected.videoEncoder && expected.videoRealEncoder);
        QCOMPARE(got.videoSelectedEncoder, expected.videoEncoder->section(',', 0, 0));
        QCOMPARE(got.videoSelectedRealEncoder, expected.videoRealEncoder->section(',', 0, 0));
    } else {
        QCOMPARE(got.videoSelectedEncoder, expected.videoSelectedEncoder);
    }
    // Confirming hides the picker and also takes its view out of the host.
    QVERIFY(!picker.isShown());
    QVERIFY(!picker.view()->parentWidget());
}

void tst_SelectFormatVC::segmentsFollowTheMediaAndTheList_data()
{
    QTest::addColumn<int>("media");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<int>("formatType");
    // enabled holds one flag for each of the four kind segments, in segment order.
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QString>("tab");
    QTest::newRow("video task") << int(ZVMediaType::Video) << false << 0
                                << QList<bool>{true, true, true, true} << "VideoItem";
    QTest::newRow("video task on an audio preset")
            << int(ZVMediaType::Video) << false << 1 << QList<bool>{true, true, true, true}
            << "AudioItem";
    QTest::newRow("video task on a social preset")
            << int(ZVMediaType::Video) << false << 3 << QList<bool>{true, true, true, true}
            << "SocialItem";
    // A merge list disables segment 1, and an audio task enables only segment 1. A video task that
    // is not merged can use all four.
    QTest::newRow("merge list") << int(ZVMediaType::Video) << true << 0
                                << QList<bool>{true, false, true, true} << "VideoItem";
    QTest::newRow("audio task") << int(ZVMediaType::Audio) << false << 1
                                << QList<bool>{false, true, false, false} << "AudioItem";
}

void tst_SelectFormatVC::segmentsFollowTheMediaAndTheList()
{
    QFETCH(int, media);
    QFETCH(bool, merge);
    QFETCH(int, formatType);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, tab);

    // The constructor's flag takes the merge value here.
    SelectFormatVC picker(merge);
    picker.setMediaType(ZVMediaType(media));
    picker.setIsMerge(merge);
    picker.setCurrentSelectedFormatType(ZVFormatType(formatType));
    show(picker);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(picker.formatTypeSegment()->isSegmentEnabled(i), enabled.at(i));
    // The segment shown first is the one given to setCurrentSelectedFormatType.
    QCOMPARE(picker.formatTypeSegment()->selectedSegment(), formatType);
    QCOMPARE(picker.selectedTabIdentifier(), tab);
    // The choice is the first preset of the tab in view.
    QVERIFY(picker.selectedFormat());
    QCOMPARE(picker.selectedFormat()->presetKey(),
             preset(ZVFormatType(formatType), 0, 0).presetKey());

    // A disabled segment does not switch the tab.
    if (merge) {
        clickSegment(picker.formatTypeSegment(), 1);
        QCOMPARE(picker.selectedTabIdentifier(), tab);
    }
}

void tst_SelectFormatVC::reopeningStartsFromTheFirstGroupAndPreset()
{
    SelectFormatVC picker(false);
    show(picker);
    FormatTabView *video = picker.videoFormatView();
    // Group 3, preset 1 is chosen and then the kind is switched to segment 2, so a reopening that
    // kept any of this state would show.
    ZV_STEP(clickRow(video->leftMenuTableView(), 3));
    ZV_STEP(clickRow(video->rightMenuTableView(), 1));
    QCOMPARE(picker.selectedFormat()->presetKey(),
             preset(ZVFormatType::VideoFormat, 3, 1).presetKey());
    clickSegment(picker.formatTypeSegment(), 2);
    ZV_STEP(click(picker.cancelButton()));

    AnnouncementRecorder heard;
    show(picker);
    // After cancelling and showing again, the picker is back on the video tab with group 0 and
    // preset 0, and confirming announces that first preset.
    QCOMPARE(picker.selectedTabIdentifier(), QStringLiteral("VideoItem"));
    QCOMPARE(video->leftMenuTableView()->currentRow(), 0);
    QCOMPARE(video->rightMenuTableView()->currentRow(), 0);
    ZV_STEP(click(picker.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().format().presetKey(),
             preset(ZVFormatType::VideoFormat, 0, 0).presetKey());
}

void tst_SelectFormatVC::cancelAndEmptyConfirmAnnounceNothing()
{
    AnnouncementRecorder heard;
    SelectFormatVC picker(true);
    show(picker);
    // The view is placed in the host and fills it; after the host is resized to 1200x800 the view
    // still matches the host's rect.
    QCOMPARE(picker.view()->parentWidget(), m_host.get());
    QCOMPARE(picker.view()->geometry(), m_host->rect());
    m_host->resize(1200, 800);
    settle();
    QCOMPARE(picker.view()->geometry(), m_host->rect());
    ZV_STEP(click(picker.cancelButton()));
    QVERIFY(heard.list.isEmpty());
    QVERIFY(!picker.view()->parentWidget());
    // Cancelling keeps the current choice even though nothing is announced.
    QVERIFY(picker.selectedFormat());

    // A group without presets leaves nothing to confirm.
    show(picker);
    // A group-change notification naming a group with no presets empties the preset list, which
    // leaves no selected format.
    ZVNotificationCenter::defaultCenter().post(ZVNotificationName::FormatGroupChanged,
                                               QStringLiteral("No such group"));
    QCOMPARE(picker.videoFormatView()->rightMenuTableView()->count(), 0);
    QVERIFY(!picker.selectedFormat());
    // Confirming with nothing selected still closes the picker but posts nothing.
    ZV_STEP(click(picker.confirmButton()));
    QVERIFY(heard.list.isEmpty());
    QVERIFY(!picker.isShown());
}

void tst_SelectFormatVC::aTaskRemovedWhileOpenGetsNothing()
{
    QStringList tasks{QStringLiteral("a"), QStringLiteral("b")};
    // The check captures the list by reference, so removals made while the picker is open are seen
    // at confirm time.
    const auto exists = [&tasks](const QString &id) { return tasks.contains(id); };
    AnnouncementRecorder heard;
    SelectFormatVC picker(false);

    picker.setTask(QStringLiteral("b"), exists);
    show(picker);
    tasks.removeAll(QStringLiteral("b"));
    // The existence check looks up ids, so rows shifted by a task inserted above do not redirect
    // the confirm to another task.
    tasks.prepend(QStringLiteral("c")); // a task added above shifts the rows
    ZV_STEP(click(picker.confirmButton()));
    QVERIFY(heard.list.isEmpty());
    QVERIFY(!picker.isShown());

    // The same picker is reused for another task that still exists: this confirm is announced and
    // taskId reports "a".
    picker.setTask(QStringLiteral("a"), exists);
    show(picker);
    ZV_STEP(click(picker.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(picker.taskId(), QStringLiteral("a"));
}

void tst_SelectFormatVC::rowsShowTheCatalogueTexts()
{
    SelectFormatVC picker(false);
    show(picker);
    const ZVConverterManager &engine = ZVConverterManager::shared();

    // Group names as the catalogue spells them.
    FormatLeftMenuTable *groups = picker.deviceFormatView()->leftMenuTableView();
    // The device groups appear in the catalogue's order and number.
    QCOMPARE(groups->count(), engine.deviceFormatGroupList.size());
    for (int i = 0; i < groups->count(); ++i)
        QCOMPARE(groups->item(i)->text(), engine.deviceFormatGroupList.at(i));

    ZVTargetFormat twoEncoders(
            QStringLiteral("9"), QStringLiteral("Format.Name.MP4.UHD4K"), QStringLiteral("MP4"));
    twoEncoders.videoEncoder = QStringLiteral("H.264,HEVC");
    twoEncoders.videoResolution = QStringLiteral("3840x2160");
    const QStringList videoTexts
            = FormatRightMenuTable::detailTexts(ZVFormatType::VideoFormat, twoEncoders);
    const QStringList socialTexts
            = FormatRightMenuTable::detailTexts(ZVFormatType::SocialFormat, twoEncoders);
    // On the video tab the name carries the extension; on the social tab it does not.
    QCOMPARE(FormatRightMenuTable::nameText(ZVFormatType::VideoFormat, twoEncoders),
             QStringLiteral("MP4 4K Ultra HD"));
    QCOMPARE(FormatRightMenuTable::nameText(ZVFormatType::SocialFormat, twoEncoders),
             QStringLiteral("4K Ultra HD"));
    // A rate the preset leaves open reads as the editors show it.
    QCOMPARE(videoTexts.at(0),
             qtTrId("Format.Video.Framerate").arg(qtTrId("Format.Property.Auto")));
    QCOMPARE(videoTexts.at(1), qtTrId("Format.Video.Resolution").arg("3840x2160"));
    // The video tab's detail shows only the first listed encoder, while the social tab's shows the
    // whole comma-separated list.
    QCOMPARE(videoTexts.at(2), qtTrId("Format.Video.VideoEncoder").arg("H.264"));
    QCOMPARE(socialTexts.at(2), qtTrId("Format.Video.VideoEncoder").arg("H.264,HEVC"));

    ZVTargetFormat audio(
            QStringLiteral("1"), QStringLiteral("Format.Name.MP3.High"), QStringLiteral("MP3"));
    const QString autoRate = qtTrId("Format.Audio.Bitrate").arg(qtTrId("Format.Property.Auto"));
    QCOMPARE(FormatRightMenuTable::detailTexts(ZVFormatType::AudioFormat, audio).at(2), autoRate);
    QCOMPARE(FormatRightMenuTable::detailTexts(ZVFormatType::AudioFormat, audio).at(3),
             qtTrId("Format.Audio.SampleRate").arg(qtTrId("Format.Property.Auto")));
    // An explicit BitRateAuto still reads as Auto, while SampleRate44100 is shown as its number in
    // hertz.
    audio.audioBitRate = ZVAudioBitRate::BitRateAuto;
    audio.audioSampleRate = ZVAudioSampleRate::SampleRate44100;
    const QStringList audioTexts
            = FormatRightMenuTable::detailTexts(ZVFormatType::AudioFormat, audio);
    QCOMPARE(audioTexts.at(2), autoRate);
    QCOMPARE(audioTexts.at(3), qtTrId("Format.Audio.SampleRate").arg("44100 HZ"));

    // The shown rows carry those texts.
    const QListWidgetItem *first = picker.videoFormatView()->rightMenuTableView()->item(0);
    const ZVTargetFormat mp4 = preset(ZVFormatType::VideoFormat, 0, 0);
    // The first row's text and its details role must match what nameText and detailTexts give for
    // the catalogue's first video preset.
    QCOMPARE(first->text(), FormatRightMenuTable::nameText(ZVFormatType::VideoFormat, mp4));
    QCOMPARE(first->data(FormatRowDelegate::kDetailsRole).toStringList(),
             FormatRightMenuTable::detailTexts(ZVFormatType::VideoFormat, mp4));

    // No shown line of any tab stops at its label.
    for (FormatRightMenuTable *presets : {picker.videoFormatView()->rightMenuTableView(),
                                          picker.audioFormatView()->rightMenuTableView(),
                                          picker.deviceFormatView()->rightMenuTableView(),
                                          picker.socialFormatView()->rightMenuTableView()}) {
        // Every tab must list at least one preset, so the label check below has rows to inspect.
        QVERIFY(presets->count() > 0);
        for (int row = 0; row < presets->count(); ++row) {
            for (const QString &line :
                 presets->item(row)->data(FormatRowDelegate::kDetailsRole).toStringList())
                QVERIFY2(!line.trimmed().endsWith(QLatin1Char(':')), qPrintable(line));
        }
    }
}

void tst_SelectFormatVC::anotherPickersGroupChoiceDoesNotLeakIntoTheNextShowing()
{
    // The two pickers are separate objects, but a group chosen in one also reloads the video
    // presets of the other.
    SelectFormatVC rowPicker(false);
    SelectFormatVC allPicker(true);
    show(rowPicker);
    ZV_STEP(click(rowPicker.cancelButton()));

    // Choosing a group in one picker reloads the presets of every video tab...
    show(allPicker);
    ZV_STEP(clickRow(allPicker.videoFormatView()->leftMenuTableView(), 2));
    ZV_STEP(click(allPicker.cancelButton()));
    // After allPicker's group 2 click, rowPicker's preset list already holds group 2's presets
    // although rowPicker is hidden.
    QCOMPARE(rowPicker.videoFormatView()->rightMenuTableView()->dataList().first().group,
             ZVConverterManager::shared().videoFormatGroupList.at(2));

    // ...but the next showing of the other picker shows the group it selects.
    AnnouncementRecorder heard;
    show(rowPicker);
    // Showing rowPicker again puts its group list back on row 0, and the confirm announces group
    // 0's first preset rather than group 2's.
    QCOMPARE(rowPicker.videoFormatView()->leftMenuTableView()->currentRow(), 0);
    ZV_STEP(click(rowPicker.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().format().presetKey(),
             preset(ZVFormatType::VideoFormat, 0, 0).presetKey());
}

void tst_SelectFormatVC::aReopenedTabShowsThePresetsOfTheGroupItHighlights_data()
{
    QTest::addColumn<int>("tab");
    // Each row is a tab other than video, given as its raw value for QFETCH and turned back into a
    // ZVFormatType in the test.
    QTest::newRow("audio") << rawValue(ZVFormatType::AudioFormat);
    QTest::newRow("device") << rawValue(ZVFormatType::DeviceFormat);
    QTest::newRow("social") << rawValue(ZVFormatType::SocialFormat);
}

// A video task's row whose preset lies on another tab opens its picker on that tab each time.
void tst_SelectFormatVC::aReopenedTabShowsThePresetsOfTheGroupItHighlights()
{
    QFETCH(int, tab);
    const auto type = static_cast<ZVFormatType>(tab);
    SelectFormatVC rowPicker(false);
    // The starting kind is set before the first showing, so rowPicker opens on this tab.
    rowPicker.setCurrentSelectedFormatType(type);
    show(rowPicker);
    FormatTabView *mine = rowPicker.tabView(type);
    QCOMPARE(mine->leftMenuTableView()->currentRow(), 0);
    click(rowPicker.cancelButton());

    // Another row's picker chooses the second group of the same tab.
    SelectFormatVC otherPicker(false);
    show(otherPicker);
    clickSegment(otherPicker.formatTypeSegment(), tab);
    // otherPicker's group 1 choice reloads the presets of the same tab in rowPicker, as the
    // preceding test shows for the video tab.
    clickRow(otherPicker.tabView(type)->leftMenuTableView(), 1);
    QCOMPARE(otherPicker.selectedFormat()->presetKey(), preset(type, 1, 0).presetKey());
    click(otherPicker.cancelButton());

    AnnouncementRecorder heard;
    show(rowPicker);
    QCOMPARE(rowPicker.selectedTabIdentifier(), SelectFormatVC::kTabIdentifiers.at(tab));
    QCOMPARE(mine->leftMenuTableView()->currentRow(), 0);
    // On reopening, rowPicker's preset list holds the presets of group 0, the group it highlights,
    // not group 1, and the confirm announces group 0's first preset.
    QCOMPARE(mine->rightMenuTableView()->dataList().first().presetKey(),
             preset(type, 0, 0).presetKey());
    QCOMPARE(mine->rightMenuTableView()->currentRow(), 0);
    click(rowPicker.confirmButton());
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().format().presetKey(), preset(type, 0, 0).presetKey());
}

ZV_TEST_MAIN(tst_SelectFormatVC)
#include "tst_SelectFormatVC.moc"
