/*
 * Drives EditCompressFormatVC through real clicks, key presses and pop-up choices, and checks what
 * it writes to its compress task in the shared engine, what it shows, and what it announces on
 * confirm. Each test puts a task for a 1920x1080 source and an MP4 format at 1280x720 at the front
 * of compressVideoTasks and opens the editor on it through open(), which hands over task, media
 * and format before showIn. init() clears the engine's list and makes a fresh host window;
 * cleanup() destroys it. The size and saving text is also checked directly through the static
 * estimateText. Tests show and expect the bounds to be 0.4 and 1.2 times the rate.
 */
#include "support/TestMain.h"

#include "FormatTestDriver.h"

#include "engine/ZVCompressCommand.h"
#include "engine/ZVConverterManager.h"
#include "formats/EditCompressFormatVC.h"
#include "kit/ZVSliderCell.h"
#include "model/ZVSettings.h"

#include <QScopeGuard>

using namespace zvtest;

namespace {

// One minute of 1920x1080 at 30 fps in a 50 MB file; a bit rate of 0 stands for a source whose
// rate is unknown.
ZVMedia sourceMedia(qint64 videoBitRate, const QString &codec = QStringLiteral("h264"))
{
    ZVMedia media;
    media.url = QUrl::fromLocalFile(QStringLiteral("/videos/clip.mp4"));
    media.ext = QStringLiteral("MP4");
    media.duration = 60;
    media.fileSize = 50000000;
    ZVVideo video;
    video.videoResolution = QSizeF(1920, 1080);
    video.frameRate = 30;
    video.bitRate = videoBitRate;
    video.encoder = codec;
    media.video = video;
    return media;
}

// A rate of std::nullopt gives a format with no compress bit rate, as in the "no rate" rows.
ZVTargetFormat compressFormat(std::optional<qint64> bitRate)
{
    ZVTargetFormat format(QStringLiteral("compress"), QStringLiteral("Compress"), QString());
    format.videoFormat = QStringLiteral("mp4");
    format.videoResolution = QStringLiteral("1280x720");
    format.compressVideoBitRate = bitRate;
    format.compressMode = 0;
    return format;
}

// Only id, type, media and format are set; minBitRate and maxBitRate keep their defaults, which
// aRemovedTaskGetsNothingAndNoOtherTaskDoes expects to be 0.
ZVTask compressTask(const QString &id, const ZVMedia &media, const ZVTargetFormat &format)
{
    ZVTask task;
    task.id = id;
    task.type = ZVTaskType::CompressVideo;
    task.media = media;
    task.format = format;
    return task;
}

// Looks the task up by id, so a test sees whichever row now holds that id; the id must be in the
// list.
ZVTask &taskWithId(const QString &id)
{
    ZVConverterManager &engine = ZVConverterManager::shared();
    return engine.compressVideoTasks[*engine.indexOfTask(ZVTaskType::CompressVideo, id)];
}

using OptRate = std::optional<qint64>;

} // namespace

// Needed so std::optional<qint64> can be a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(OptRate)

class tst_EditCompressFormatVC : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_host = makeHost();
        // Cleared so tasks and ids from the previous test cannot share rows with this one.
        ZVConverterManager::shared().compressVideoTasks.clear();
    }
    void cleanup() { m_host.reset(); }

    void boundsAreWrittenToTheTask_data();
    void boundsAreWrittenToTheTask();
    void reopeningCapsButDoesNotRecompute();
    void typedRatesKeepToTheBounds_data();
    void typedRatesKeepToTheBounds();
    void sizeAndSavingEstimate_data();
    void sizeAndSavingEstimate();
    void sliderSetsTheRateAndTheEstimate();
    void automaticModeAndBack();
    void sourceWithoutModeChoiceEditsItsRate_data();
    void sourceWithoutModeChoiceEditsItsRate();
    void offeredSizesAndFrameRates();
    void aRemovedTaskGetsNothingAndNoOtherTaskDoes();
    void cancelAfterTypingChangesNothing();

private:
    // Adds a task for the media and format and opens the editor on it.
    void open(EditCompressFormatVC &editor,
              const QString &id,
              const ZVMedia &media,
              const ZVTargetFormat &format)
    {
        // Prepending places the task at row 0, which aRemovedTaskGetsNothingAndNoOtherTaskDoes
        // depends on.
        ZVConverterManager::shared().compressVideoTasks.prepend(compressTask(id, media, format));
        editor.setTask(id, ZVTaskType::CompressVideo);
        editor.setMedia(media);
        editor.setCompressFormat(format);
        editor.showIn(m_host.get());
        settle();
    }
    std::unique_ptr<QWidget> m_host;
};

void tst_EditCompressFormatVC::boundsAreWrittenToTheTask_data()
{
    QTest::addColumn<OptRate>("rate");
    QTest::addColumn<qint64>("sourceBitRate");
    QTest::addColumn<qint64>("minBitRate");
    QTest::addColumn<qint64>("maxBitRate");
    QTest::addColumn<bool>("slides");
    QTest::addColumn<double>("position");
    // Bounds are 0.4 and 1.2 times the rate: 2500000 gives 1000000 and 3000000, and the slider
    // sits at (2500000 - 1000000) / (3000000 - 1000000) = 0.75.
    QTest::newRow("plain") << OptRate(2500000) << qint64(8000000) << qint64(1000000)
                           << qint64(3000000) << true << 0.75;
    // A known source rate caps the upper bound at 2000000; the rate is above it, so the slider is
    // pinned at 1.0.
    QTest::newRow("capped at the source") << OptRate(2500000) << qint64(2000000) << qint64(1000000)
                                          << qint64(2000000) << true << 1.0;
    // The lower bound never falls below a rate the encoder can use (under 1 kbps it would read 0).
    QTest::newRow("small rate, lower bound at the floor")
            << OptRate(5000) << qint64(8000000) << qint64(4000) << qint64(6000) << true << 0.5;
    // 1.2 × 7 truncates to 8, below the 4000 floor of the lower bound, so the slider is disabled
    // at 0; the field shows 7 / 1000 = 0.
    QTest::newRow("tiny rate truncates, below the floor")
            << OptRate(7) << qint64(8000000) << qint64(4000) << qint64(8) << false << 0.0;
    // A source rate of 0 is treated as unknown and sets no cap, so the bounds are those of the
    // "plain" row.
    QTest::newRow("unknown source rate sets no cap")
            << OptRate(2500000) << qint64(0) << qint64(1000000) << qint64(3000000) << true << 0.75;
    // The cap at 800000 falls below the lower bound of 1000000, leaving no range to slide.
    QTest::newRow("source below the lower bound")
            << OptRate(2500000) << qint64(800000) << qint64(1000000) << qint64(800000) << false
            << 0.0;
    // Without a rate both bounds stay 0 and the field shows 0.
    QTest::newRow("no rate") << OptRate() << qint64(8000000) << qint64(0) << qint64(0) << false
                             << 0.0;
}

void tst_EditCompressFormatVC::boundsAreWrittenToTheTask()
{
    QFETCH(OptRate, rate);
    QFETCH(qint64, sourceBitRate);
    QFETCH(qint64, minBitRate);
    QFETCH(qint64, maxBitRate);
    QFETCH(bool, slides);
    QFETCH(double, position);

    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(sourceBitRate), compressFormat(rate));
    const ZVTask &task = taskWithId(QStringLiteral("t"));
    QCOMPARE(task.minBitRate, minBitRate);
    QCOMPARE(task.maxBitRate, maxBitRate);
    // The slider is enabled only in the rows whose lower bound is below the upper one.
    QCOMPARE(editor.qualitySlider()->isEnabled(), slides);
    // Compared with a tolerance because the position is a double.
    QVERIFY(qAbs(editor.sliderPosition() - position) < 0.001);
    // The field and targetBitRate show kbps by integer division: 5000 gives 5 and 7 gives 0.
    QCOMPARE(editor.bitRateTextField()->text(), QString::number(rate.value_or(0) / 1000));
    QCOMPARE(editor.targetBitRate(), qint32(rate.value_or(0) / 1000));
}

// After cancelling, the bounds are set by hand; reopening with a lower source rate caps the upper
// bound at 2000000 and leaves the lower one at 500000 instead of deriving both from the rate
// again.
void tst_EditCompressFormatVC::reopeningCapsButDoesNotRecompute()
{
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    ZV_STEP(click(editor.cancelButton()));
    ZVTask &task = taskWithId(QStringLiteral("t"));
    task.minBitRate = 500000;
    task.maxBitRate = 2500000;

    editor.setMedia(sourceMedia(2000000));
    editor.showIn(m_host.get());
    settle();
    QCOMPARE(task.minBitRate, qint64(500000));
    QCOMPARE(task.maxBitRate, qint64(2000000));
}

void tst_EditCompressFormatVC::typedRatesKeepToTheBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    // Values are typed in kbps and limited to the 1000000 to 3000000 bounds: "500" is 500000,
    // below them, so 1000000 is stored.
    QTest::newRow("below") << "500" << qint64(1000000);
    QTest::newRow("above") << "9000" << qint64(3000000);
    QTest::newRow("inside") << "1500" << qint64(1500000);
    // Times 1000 this number no longer fits in a qint64, yet it is still limited to the upper
    // bound.
    QTest::newRow("would overflow") << "9223372036854775" << qint64(3000000);
    QTest::newRow("negative") << "-4" << qint64(1000000);
    // Text that does not parse as a 64-bit number still lands on the bound on its side of zero.
    QTest::newRow("past 64 bits") << "99999999999999999999" << qint64(3000000);
    QTest::newRow("past 64 bits, negative") << "-99999999999999999999" << qint64(1000000);
}

void tst_EditCompressFormatVC::typedRatesKeepToTheBounds()
{
    QFETCH(QString, typed);
    QFETCH(qint64, stored);

    AnnouncementRecorder heard;
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    ZV_STEP(typeInto(editor.bitRateTextField(), typed));
    QCOMPARE(editor.compressFormat()->compressVideoBitRate, OptRate(stored));
    QCOMPARE(editor.bitRateTextField()->text(), QString::number(stored / 1000));
    // The slider follows the stored rate within the bounds: 1500000 gives (1500000 - 1000000) /
    // 2000000 = 0.25.
    QVERIFY(qAbs(editor.sliderPosition() - (stored - 1000000) / 2000000.0) < 0.001);
    // Typing leaves targetBitRate at the opening 2500 kbps.
    QCOMPARE(editor.targetBitRate(), qint32(2500));

    // Typed and confirmed without leaving the field: limited the same way.
    editor.bitRateTextField()->setFocus();
    editor.bitRateTextField()->selectAll();
    // selectAll makes the typed text replace the field's current value instead of being added to
    // it.
    QTest::keyClicks(editor.bitRateTextField(), typed);
    ZV_STEP(click(editor.confirmButton()));
    // Confirming gives exactly one announcement, VideoCompressEdited, carrying the limited rate.
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().name, ZVNotificationName::VideoCompressEdited);
    QCOMPARE(heard.list.first().format().compressVideoBitRate, OptRate(stored));
}

void tst_EditCompressFormatVC::sizeAndSavingEstimate_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<float>("duration");
    QTest::addColumn<OptRate>("rate");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("saving"); // "-" for no figure
    const float inf = std::numeric_limits<float>::infinity();
    // 2000000 bits/s over 60 s is 15000000 bytes, ~15.0 MB; against 50 MB that saves 1 - 15/50 =
    // 70%.
    QTest::newRow("worked example") << qint64(50000000) << 60.0f << OptRate(2000000) << "~15.0 MB"
                                    << "70%";
    // An output larger than the source gives a negative saving: 15/10 is 150%, so -50%.
    QTest::newRow("larger than the source")
            << qint64(10000000) << 60.0f << OptRate(2000000) << "~15.0 MB"
            << "-50%";
    // Without a rate the estimate is the source's own size and the saving 0%.
    QTest::newRow("no rate: the source's size")
            << qint64(50000000) << 60.0f << OptRate() << "~50.0 MB"
            << "0%";
    // A zero-byte source gives a size but no saving figure.
    QTest::newRow("empty source") << qint64(0) << 60.0f << OptRate(2000000) << "~15.0 MB"
                                  << "-";
    // A zero duration gives no bytes at all: the size text is the bare "~" and the saving 100%.
    QTest::newRow("below one byte") << qint64(1000) << 0.0f << OptRate(2000000) << "~"
                                    << "100%";
    // An infinite or NaN duration gives neither figure.
    QTest::newRow("endless") << qint64(1000) << inf << OptRate(2000000) << "-"
                             << "-";
    QTest::newRow("not a number") << qint64(1000) << std::nanf("") << OptRate(2000000) << "-"
                                  << "-";
}

void tst_EditCompressFormatVC::sizeAndSavingEstimate()
{
    QFETCH(qint64, fileSize);
    QFETCH(float, duration);
    QFETCH(OptRate, rate);
    QFETCH(QString, size);
    QFETCH(QString, saving);
    const EditCompressFormatVC::SizeEstimate text
            = EditCompressFormatVC::estimateText(fileSize, duration, rate);
    // An absent figure is turned into "-" so it can be compared as text.
    QCOMPARE(text.size.value_or(QStringLiteral("-")), size);
    QCOMPARE(text.saving.value_or(QStringLiteral("-")), saving);
}

void tst_EditCompressFormatVC::sliderSetsTheRateAndTheEstimate()
{
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    ZVSliderCell *slider = editor.qualitySlider();
    slider->setFocus();
    // Home moves the slider to the lower bound, 1000000.
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(editor.compressFormat()->compressVideoBitRate, OptRate(1000000));
    // Half way between the bounds.
    slider->setPageStep(slider->maximum() / 10);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(editor.compressFormat()->compressVideoBitRate, OptRate(2000000));
    QCOMPARE(editor.bitRateTextField()->text(), QStringLiteral("2000"));
    // 2000000 bits/s gives the ~15.0 MB and 70% of the "worked example" row.
    QCOMPARE(editor.outputFileSizeLabel()->text(),
             qtTrId("Format.Property.FileSize.Value").arg("~15.0 MB", "70%"));
}

void tst_EditCompressFormatVC::automaticModeAndBack()
{
    AnnouncementRecorder heard;
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    QVERIFY(editor.compressModeBtn()->isEnabled());

    // Mode index 1 is automatic: field and size label show the Auto text and field and slider are
    // disabled.
    ZV_STEP(choose(editor.compressModeBtn(), 1));
    const QString autoText = qtTrId("Format.Property.Auto");
    QCOMPARE(editor.bitRateTextField()->text(), autoText);
    QCOMPARE(editor.outputFileSizeLabel()->text(), autoText);
    QVERIFY(!editor.bitRateTextField()->isEnabled());
    QVERIFY(!editor.qualitySlider()->isEnabled());

    // A new size outside the bit-rate mode proposes a rate but leaves the bounds.
    ZVTask &task = taskWithId(QStringLiteral("t"));
    // A marker value that would be overwritten if a new size recomputed the bounds.
    task.minBitRate = 123;
    ZV_STEP(choose(editor.resolutionPopupBtn(), 2));
    QCOMPARE(task.minBitRate, qint64(123));

    // Going back to mode 0 recomputes the lower bound from the rate proposed for the new size, at
    // 0.4 of it.
    ZV_STEP(choose(editor.compressModeBtn(), 0));
    QCOMPARE(editor.bitRateTextField()->text(), QString::number(editor.targetBitRate()));
    const qint64 rate = *editor.compressFormat()->compressVideoBitRate;
    QCOMPARE(task.minBitRate, qint64(0.4 * double(rate)));
    QVERIFY(editor.qualitySlider()->isEnabled());

    // Confirming in automatic mode still announces mode 1 with the rate proposed for the new size.
    ZV_STEP(choose(editor.compressModeBtn(), 1));
    ZV_STEP(click(editor.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().format().compressMode, 1);
    QCOMPARE(heard.list.first().format().compressVideoBitRate, OptRate(rate));
}

void tst_EditCompressFormatVC::sourceWithoutModeChoiceEditsItsRate_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<std::optional<qint64>>("mode");
    // Codec and container pairs whose compress mode cannot be chosen, stored as automatic or left
    // unset with the setting automatic.
    QTest::newRow("VP9, automatic mode") << "vp9"
                                         << "WEBM" << std::optional<qint64>(1);
    QTest::newRow("MPEG-4, automatic by the setting") << "mpeg4"
                                                      << "AVI" << std::optional<qint64>();
    QTest::newRow("WMV, automatic mode") << "wmv2"
                                         << "WMV" << std::optional<qint64>(1);
}

void tst_EditCompressFormatVC::sourceWithoutModeChoiceEditsItsRate()
{
    QFETCH(QString, codec);
    QFETCH(QString, ext);
    QFETCH(std::optional<qint64>, mode);
    // The stored default is put back by the scope guard, so later tests see it even when a check
    // here fails and returns early.
    const qint64 storedMode = ZVSettings::defaultCompressMode();
    ZVSettings::setDefaultCompressMode(EditCompressFormatVC::kAutomaticMode);
    const auto restore
            = qScopeGuard([storedMode] { ZVSettings::setDefaultCompressMode(storedMode); });

    ZVMedia media = sourceMedia(8000000, codec);
    media.ext = ext;
    ZVTargetFormat format = compressFormat(2500000);
    format.compressMode = mode;
    AnnouncementRecorder heard;
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), media, format);

    // No mode to choose, so the rate ffmpeg will get is shown and can be changed.
    QVERIFY(!editor.compressModeBtn()->isEnabled());
    QCOMPARE(editor.compressModeBtn()->currentIndex(), 0);
    QVERIFY(editor.bitRateTextField()->isEnabled());
    QVERIFY(editor.qualitySlider()->isEnabled());
    // 2500000 bits/s over 60 s is 18750000 bytes; 1 - 18.75/50 is 62.5%, shown as 62%.
    QCOMPARE(editor.bitRateTextField()->text(), QStringLiteral("2500"));
    QCOMPARE(editor.outputFileSizeLabel()->text(),
             qtTrId("Format.Property.FileSize.Value")
                     .arg("~" + ZVMedia::byteCountText(18750000), "62%"));

    typeInto(editor.bitRateTextField(), QStringLiteral("1500"));
    // 1500 kbps gives 11250000 bytes; the saving of 77.5% is shown as 77%.
    QCOMPARE(editor.outputFileSizeLabel()->text(),
             qtTrId("Format.Property.FileSize.Value")
                     .arg("~" + ZVMedia::byteCountText(11250000), "77%"));
    click(editor.confirmButton());
    QCOMPARE(heard.list.size(), 1);
    const ZVTargetFormat edited = heard.list.first().format();
    QCOMPARE(edited.compressVideoBitRate, OptRate(1500000));
    // The ffmpeg arguments built from the announced format carry the typed rate after -b:v,
    // although its mode is automatic or unset.
    const QStringList args
            = ZVCompressCommand::arguments(QStringLiteral("/videos/clip.") + ext.toLower(),
                                           media,
                                           edited,
                                           std::nullopt,
                                           QStringLiteral("/out/clip.mp4"));
    QCOMPARE(args.at(args.indexOf(QStringLiteral("-b:v")) + 1), QStringLiteral("1500.0k"));
}

void tst_EditCompressFormatVC::offeredSizesAndFrameRates()
{
    EditCompressFormatVC editor;
    ZVTargetFormat format = compressFormat(2500000);
    // No stored frame rate, so the run keeps the source's 30 fps.
    format.videoFrameRate = std::nullopt;
    open(editor, QStringLiteral("t"), sourceMedia(8000000, QStringLiteral("vp9")), format);
    QComboBox *rates = editor.framerRatePopUpBtn();
    QStringList titles;
    for (int i = 0; i < rates->count(); ++i)
        titles << rates->itemText(i);
    // Without a stored rate the run keeps the source's, which the last item says.
    QCOMPARE(titles,
             QStringList({"30 FPS",
                          "25 FPS",
                          "24 FPS",
                          "12 FPS",
                          "8 FPS",
                          "5 FPS",
                          qtTrId("Format.Property.Auto")}));
    // The Auto item is current because the format has no frame rate.
    QCOMPARE(rates->currentText(), qtTrId("Format.Property.Auto"));
    QCOMPARE(editor.resolutionPopupBtn()->itemText(0), qtTrId("Format.Property.Original"));
    // Item 0 is titled Original, yet the format's 1280x720 is the current item.
    QCOMPARE(editor.resolutionPopupBtn()->currentText(), QStringLiteral("1280x720"));
    QVERIFY(!editor.compressModeBtn()->isEnabled());

    // A smaller size and rate propose the engine's estimate for them.
    ZV_STEP(choose(editor.resolutionPopupBtn(), editor.resolutionPopupBtn()->findText("852x480")));
    ZV_STEP(choose(rates, rates->findText("12 FPS")));
    QCOMPARE(editor.compressFormat()->videoResolution, std::optional<QString>("852x480"));
    QCOMPARE(editor.compressFormat()->videoFrameRate, ZVFrameRate::FPS12);
    const OptRate expected = ZVConverterManager::shared().estimateCompressBitRate(
            sourceMedia(8000000, QStringLiteral("vp9")), QSizeF(852, 480), 12);
    QCOMPARE(editor.compressFormat()->compressVideoBitRate, expected);
    // The upper bound follows that estimate at 1.2 times it.
    QCOMPARE(taskWithId(QStringLiteral("t")).maxBitRate, qint64(1.2 * double(*expected)));
    ZV_STEP(click(editor.cancelButton()));

    // A source without video: its own size only, every frame rate, no mode choice.
    ZVMedia sound = sourceMedia(0, QStringLiteral("hevc"));
    // A rate of 0 and no video stream: only its own size is offered, all 11 frame rates from 120
    // FPS plus Auto, and no mode choice.
    sound.video->hasVideoStream = false;
    EditCompressFormatVC other;
    open(other, QStringLiteral("u"), sound, compressFormat(2500000));
    QCOMPARE(other.resolutionPopupBtn()->count(), 1);
    QCOMPARE(other.framerRatePopUpBtn()->count(), 11 + 1);
    QCOMPARE(other.framerRatePopUpBtn()->itemText(0), QStringLiteral("120 FPS"));
    QCOMPARE(other.framerRatePopUpBtn()->currentText(), qtTrId("Format.Property.Auto"));
    QVERIFY(!other.compressModeBtn()->isEnabled());
}

void tst_EditCompressFormatVC::aRemovedTaskGetsNothingAndNoOtherTaskDoes()
{
    AnnouncementRecorder heard;
    ZVConverterManager &engine = ZVConverterManager::shared();
    // A second task at the back with a different rate, to catch writes that land in the wrong row.
    engine.compressVideoTasks.append(
            compressTask(QStringLiteral("other"), sourceMedia(8000000), compressFormat(9000000)));
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    QCOMPARE(engine.compressVideoTasks.first().id, QStringLiteral("t"));

    // The edited task goes; another one takes its row.
    engine.compressVideoTasks.removeFirst();
    // The edited task's id is gone and a task with another id now sits in row 0, where the
    // editor's task was.
    engine.compressVideoTasks.prepend(
            compressTask(QStringLiteral("new"), sourceMedia(8000000), compressFormat(4000000)));
    ZV_STEP(choose(editor.resolutionPopupBtn(), 1));
    ZV_STEP(choose(editor.compressModeBtn(), 0));
    ZV_STEP(typeInto(editor.bitRateTextField(), QStringLiteral("1500")));
    ZV_STEP(click(editor.confirmButton()));

    // With its task's id absent, the editor announces nothing and leaves the bounds of every
    // remaining task at 0.
    QVERIFY(heard.list.isEmpty());
    for (const ZVTask &task : engine.compressVideoTasks) {
        QCOMPARE(task.minBitRate, qint64(0));
        QCOMPARE(task.maxBitRate, qint64(0));
    }
}

void tst_EditCompressFormatVC::cancelAfterTypingChangesNothing()
{
    AnnouncementRecorder heard;
    EditCompressFormatVC editor;
    open(editor, QStringLiteral("t"), sourceMedia(8000000), compressFormat(2500000));
    editor.bitRateTextField()->setFocus();
    editor.bitRateTextField()->selectAll();
    // Typed without Return and without leaving the field, so no editing end has been reported.
    QTest::keyClicks(editor.bitRateTextField(), QStringLiteral("1200"));
    ZV_STEP(click(editor.cancelButton()));
    QVERIFY(heard.list.isEmpty());
    // Cancel throws away the typed 1200 kbps; the format keeps 2500000 and the editor is hidden.
    QCOMPARE(editor.compressFormat()->compressVideoBitRate, OptRate(2500000));
    QVERIFY(!editor.isShown());
}

ZV_TEST_MAIN(tst_EditCompressFormatVC)
#include "tst_EditCompressFormatVC.moc"
