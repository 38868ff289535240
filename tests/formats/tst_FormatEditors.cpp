/*
 * Drives the video and audio format editors through their widgets and checks what they show and
 * what they announce when confirmed. Each test builds a preset format and hands it to an editor
 * with setVideoFormat or setAudioFormat. It then shows the editor in a fresh host widget and lets
 * events settle before picking popup items, typing into custom fields or clicking buttons. Results
 * are read back from the editor's controls, from its stored format, and from an
 * AnnouncementRecorder's list. A format is set before each showing, since a later showing starts
 * from whatever the opener last set.
 */
#include "support/TestMain.h"

#include "FormatTestDriver.h"

#include "formats/EditAudioFormatVC.h"
#include "formats/EditVideoFormatVC.h"

using namespace zvtest;

namespace {

// An MP4 preset whose encoder lists pair display names with real encoder names by position, with
// the first pair selected; most fields are left unset so the editor shows its defaults.
ZVTargetFormat videoPreset()
{
    ZVTargetFormat format(QStringLiteral("0"),
                          QStringLiteral("Format.Name.MP4.SameAsSource"),
                          QStringLiteral("MP4"));
    format.type = ZVFormatType::VideoFormat;
    format.videoEncoder = QStringLiteral("H.264,HEVC");
    format.videoRealEncoder = QStringLiteral("libx264,libx265");
    format.videoSelectedEncoder = QStringLiteral("H.264");
    format.videoSelectedRealEncoder = QStringLiteral("libx264");
    // Holds an empty string, not an absent value; the all-tasks check compares the announced
    // resolution against this same value.
    format.videoResolution = QString();
    format.audioEncoder = QStringLiteral("AAC");
    return format;
}

// An MP3 audio preset with mode, sample rate and bit rate left absent, so the audio editor opens
// on its automatic choices.
ZVTargetFormat audioPreset()
{
    ZVTargetFormat format(
            QStringLiteral("0"), QStringLiteral("Format.Name.MP3.High"), QStringLiteral("MP3"));
    format.type = ZVFormatType::AudioFormat;
    format.audioEncoder = QStringLiteral("MP3");
    return format;
}

using OptText = std::optional<QString>;
using OptRate = std::optional<qint64>;

} // namespace

// Qt Test data columns can only carry types known to the meta-type system, so both optional
// aliases must be declared before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(OptRate)

// The video and audio editors, driven through their controls.
class tst_FormatEditors : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after every test function and every data row, so each
    // case gets its own host widget.
    void init() { m_host = makeHost(); }
    void cleanup() { m_host.reset(); }

    void videoEditorOpensOnTheStoredValues_data();
    void videoEditorOpensOnTheStoredValues();
    void customFieldsAreClampedWhenEditingEnds_data();
    void customFieldsAreClampedWhenEditingEnds();
    void confirmingCustomValues_data();
    void confirmingCustomValues();
    void leavingACustomGroup();
    void choicesAreAnnouncedForOneTaskOrAll();
    void audioEditorAnnouncements_data();
    void audioEditorAnnouncements();
    void audioEditorChoicesAndDefaults();

private:
    // Settling after showIn lets pending layout and visibility changes land before any isVisible
    // or currentText check.
    void show(ZVOverlayController &editor)
    {
        editor.showIn(m_host.get());
        settle();
    }
    // The stored resolution and rate decide whether the custom groups open, so callers pick them
    // to start in a preset or custom state.
    void showVideoEditor(EditVideoFormatVC &editor, const OptText &resolution, const OptRate &rate)
    {
        ZVTargetFormat format = videoPreset();
        format.videoResolution = resolution;
        format.videoBitRate = rate;
        editor.setVideoFormat(format);
        show(editor);
    }
    // Parent for every shown editor; reset in cleanup, so nothing shown outlives its case.
    std::unique_ptr<QWidget> m_host;
};

void tst_FormatEditors::videoEditorOpensOnTheStoredValues_data()
{
    QTest::addColumn<OptText>("resolution");
    QTest::addColumn<OptRate>("bitRate");
    QTest::addColumn<bool>("customSize");
    QTest::addColumn<QString>("sizeShown"); // pop-up title, or "width,height" in the fields
    QTest::addColumn<bool>("customRate");
    QTest::addColumn<QString>("rateShown"); // pop-up title, or the field's text

    // Translated titles are fetched at run time so the rows match whatever language qtTrId
    // resolves to.
    const QString original = qtTrId("Format.Property.Original");
    const QString autoTitle = qtTrId("Format.Property.Auto");
    // 1920x1080 matches the 1080P preset item and 7000000 bps is shown in Kbps as "7000 Kbps", so
    // neither custom group opens.
    QTest::newRow("1080P, 7000 Kbps")
            << OptText("1920x1080") << OptRate(7000000) << false << "1080P" << false << "7000 Kbps";
    // 1000x500 matches no preset, so the width and height fields show 1000 and 500; 3500000 bps is
    // shown as 3500 in the rate field.
    QTest::newRow("custom size and rate")
            << OptText("1000x500") << OptRate(3500000) << true << "1000,500" << true << "3500";
    // An empty resolution string means the source's own size, and an absent rate means the
    // automatic choice.
    QTest::newRow("own size, automatic rate")
            << OptText("") << OptRate() << false << original << false << autoTitle;
    // An absent resolution opens the custom group with both fields empty, which joins to ","; a
    // zero rate opens the custom rate field empty.
    QTest::newRow("no size, rate below 1 bps")
            << OptText() << OptRate(0) << true << "," << true << "";
    // A resolution that cannot be read as WIDTHxHEIGHT falls back to empty custom fields, while
    // 500000 bps still matches the 500 Kbps item.
    QTest::newRow("unreadable size")
            << OptText("wide") << OptRate(500000) << true << "," << false << "500 Kbps";
}

void tst_FormatEditors::videoEditorOpensOnTheStoredValues()
{
    QFETCH(OptText, resolution);
    QFETCH(OptRate, bitRate);
    QFETCH(bool, customSize);
    QFETCH(QString, sizeShown);
    QFETCH(bool, customRate);
    QFETCH(QString, rateShown);

    EditVideoFormatVC editor(false);
    ZVTargetFormat format = videoPreset();
    format.videoResolution = resolution;
    format.videoBitRate = bitRate;
    // Only the display name changes to HEVC; the popup follows it even though the real encoder
    // still names libx264.
    format.videoSelectedEncoder = QStringLiteral("HEVC");
    editor.setVideoFormat(format);
    show(editor);

    // The label joins the extension with the translated preset name.
    QCOMPARE(editor.formatNameLabel()->text(), QStringLiteral("MP4 Same as source"));
    QCOMPARE(editor.videoEncoderPopupBtn()->currentText(), QStringLiteral("HEVC"));
    QCOMPARE(editor.isCustomResolution(), customSize);
    QCOMPARE(editor.customResolutionView()->isVisible(), customSize);
    QCOMPARE(editor.videoResolutionPopupBtn()->isVisible(), !customSize);
    // Custom fields are joined with a comma to compare against one column, so two empty fields
    // compare equal to ",".
    if (customSize)
        QCOMPARE(editor.customWidthTextField()->text() + ','
                         + editor.customHeightTextField()->text(),
                 sizeShown);
    else
        QCOMPARE(editor.videoResolutionPopupBtn()->currentText(), sizeShown);
    QCOMPARE(editor.isCustomBitrate(), customRate);
    QCOMPARE(editor.customBitRateView()->isVisible(), customRate);
    QCOMPARE(customRate ? editor.customBitRateTextField()->text()
                        : editor.videoBitratePopupBtn()->currentText(),
             rateShown);

    // Absent choices open on what the run then does: keep the source's rates, pick automatically.
    QCOMPARE(editor.videoFrameratePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));
    ZVAudioSettingsControls *audio = editor.audioControls();
    QCOMPARE(audio->audioEncoderPopupBtn()->currentText(), QStringLiteral("AAC"));
    // Index 0 of the mode and audio bit rate popups is the entry for an absent value.
    QCOMPARE(audio->audioModePopupBtn()->currentIndex(), 0);
    QCOMPARE(audio->audioSampleRatePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));
    QCOMPARE(audio->audioBitratePopupBtn()->currentIndex(), 0);
}

void tst_FormatEditors::customFieldsAreClampedWhenEditingEnds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Width and height clamp to 100..7680 and the rate, in Kbps, to 10..100000. Empty or negative
    // text goes to the minimum, and digit strings too long for 64 bits go to the bound matching
    // their sign.
    const struct
    {
        const char *row, *field, *typed, *shown;
    } rows[] = {
            {"width 50", "width", "50", "100"},
            {"width 9000", "width", "9000", "7680"},
            {"height empty", "height", "", "100"},
            {"height -20", "height", "-20", "100"},
            {"height 1080", "height", "1080", "1080"},
            {"rate 5", "rate", "5", "10"},
            {"rate 200000", "rate", "200000", "100000"},
            {"rate empty", "rate", "", "10"},
            {"width past 64 bits", "width", "99999999999999999999", "7680"},
            {"height past 64 bits, negative", "height", "-99999999999999999999", "100"},
            {"rate past 64 bits", "rate", "123456789012345678901234", "100000"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.row) << QString(r.field) << QString(r.typed) << QString(r.shown);
}

void tst_FormatEditors::customFieldsAreClampedWhenEditingEnds()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    EditVideoFormatVC editor(false);
    // Opening on 1000x500 and 3500000 makes all three custom fields visible and editable.
    showVideoEditor(editor, QStringLiteral("1000x500"), 3500000);
    // The field column picks the line edit; any value other than width or height means the rate
    // field.
    QLineEdit *edit = field == "width"    ? editor.customWidthTextField()
                      : field == "height" ? editor.customHeightTextField()
                                          : editor.customBitRateTextField();
    ZV_STEP(typeInto(edit, typed));
    QCOMPARE(edit->text(), shown);
}

void tst_FormatEditors::confirmingCustomValues_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("kbps");
    QTest::addColumn<OptText>("resolution");
    QTest::addColumn<OptRate>("bitRate");
    // The stored values before confirming are 1920x1080 and 7000000.
    const auto row = [](const char *name,
                        const char *w,
                        const char *h,
                        const char *kbps,
                        const OptText &resolution,
                        const OptRate &rate) {
        QTest::newRow(name) << QString(w) << QString(h) << QString(kbps) << resolution << rate;
    };
    row("in range", "1000", "500", "2500", OptText("1000x500"), OptRate(2500000));
    // 12 rises to 100 and 9000 falls to 7680; 999999 Kbps clamps to 100000 Kbps, announced as
    // 100000000 bps.
    row("clamped", "12", "9000", "999999", OptText("100x7680"), OptRate(100000000));
    // An empty field leaves the whole resolution and rate at their stored values rather than
    // mixing stored and typed parts.
    row("empty height and rate keep the stored values",
        "1000",
        "",
        "",
        OptText("1920x1080"),
        OptRate(7000000));
    // A zero width or rate is treated like an empty one, keeping 1920x1080 and 7000000.
    row("zero keeps the stored values", "0", "720", "0", OptText("1920x1080"), OptRate(7000000));
    // 3 Kbps rises to the 10 Kbps minimum, announced as 10000 bps.
    row("small positive rate", "640", "360", "3", OptText("640x360"), OptRate(10000));
    // Overlong digits clamp to the top bound: width 7680 and rate 100000 Kbps.
    row("past 64 bits",
        "99999999999999999999",
        "720",
        "99999999999999999999",
        OptText("7680x720"),
        OptRate(100000000));
}

void tst_FormatEditors::confirmingCustomValues()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, kbps);
    QFETCH(OptText, resolution);
    QFETCH(OptRate, bitRate);

    EditVideoFormatVC editor(false);
    showVideoEditor(editor, QStringLiteral("1920x1080"), 7000000);
    QVERIFY(!editor.isCustomResolution());

    // The custom items open empty groups; the stored values change only on confirmation.
    ZV_STEP(choose(editor.videoResolutionPopupBtn(),
                   editor.videoResolutionPopupBtn()->count() - 1));
    ZV_STEP(choose(editor.videoBitratePopupBtn(), editor.videoBitratePopupBtn()->count() - 1));
    QVERIFY(editor.isCustomResolution() && editor.isCustomBitrate());
    QVERIFY(editor.customWidthTextField()->text().isEmpty());
    QCOMPARE(editor.videoFormat()->videoResolution, OptText("1920x1080"));

    // Typed but never left: the values reach confirmation unclamped.
    QTest::keyClicks(editor.customWidthTextField(), width);
    QTest::keyClicks(editor.customHeightTextField(), height);
    QTest::keyClicks(editor.customBitRateTextField(), kbps);
    AnnouncementRecorder heard;
    ZV_STEP(click(editor.confirmButton()));
    // Confirming announces exactly once, carrying the clamped values.
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().format().videoResolution, resolution);
    QCOMPARE(heard.list.first().format().videoBitRate, bitRate);
}

void tst_FormatEditors::leavingACustomGroup()
{
    EditVideoFormatVC editor(false);
    showVideoEditor(editor, QStringLiteral("1000x500"), 3500000);

    // Custom values fall back to the source's size and the automatic rate.
    ZV_STEP(click(editor.cancelCustomResolutionButton()));
    ZV_STEP(click(editor.cancelCustomBitRateButton()));
    QVERIFY(!editor.isCustomResolution() && !editor.isCustomBitrate());
    QCOMPARE(editor.videoResolutionPopupBtn()->currentText(), qtTrId("Format.Property.Original"));
    QCOMPARE(editor.videoBitratePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));
    QCOMPARE(editor.videoFormat()->videoResolution, OptText(""));
    QCOMPARE(editor.videoFormat()->videoBitRate, OptRate());

    // A preset value survives a visit to the custom group.
    ZV_STEP(choose(editor.videoResolutionPopupBtn(), 4));
    ZV_STEP(choose(editor.videoBitratePopupBtn(), 3));
    ZV_STEP(choose(editor.videoResolutionPopupBtn(),
                   editor.videoResolutionPopupBtn()->count() - 1));
    ZV_STEP(choose(editor.videoBitratePopupBtn(), editor.videoBitratePopupBtn()->count() - 1));
    ZV_STEP(click(editor.cancelCustomResolutionButton()));
    ZV_STEP(click(editor.cancelCustomBitRateButton()));
    QCOMPARE(editor.videoFormat()->videoResolution, OptText("1280x720"));
    QCOMPARE(editor.videoResolutionPopupBtn()->currentText(), QStringLiteral("720P"));
    QCOMPARE(editor.videoFormat()->videoBitRate, OptRate(2000000));
    QCOMPARE(editor.videoBitratePopupBtn()->currentText(), QStringLiteral("2000 Kbps"));
}

void tst_FormatEditors::choicesAreAnnouncedForOneTaskOrAll()
{
    AnnouncementRecorder heard;
    EditVideoFormatVC rowEditor(false);
    QStringList tasks{QStringLiteral("t1")};
    // The predicate lets the editor check at confirmation whether its task still exists.
    rowEditor.setTask(QStringLiteral("t1"),
                      [&tasks](const QString &id) { return tasks.contains(id); });
    rowEditor.setVideoFormat(videoPreset());
    show(rowEditor);
    // Picks in order: HEVC with libx265, 120 fps, Mono, 44100 Hz and 320 Kbps, as the comparisons
    // below trace.
    ZV_STEP(choose(rowEditor.videoEncoderPopupBtn(), 1));
    ZV_STEP(choose(rowEditor.videoFrameratePopupBtn(), 10));
    ZV_STEP(choose(rowEditor.audioControls()->audioModePopupBtn(), 2));
    ZV_STEP(choose(rowEditor.audioControls()->audioSampleRatePopupBtn(), 1));
    ZV_STEP(choose(rowEditor.audioControls()->audioBitratePopupBtn(), 5));
    ZV_STEP(click(rowEditor.confirmButton()));
    // Confirming hides the editor and sends a single VideoFormatEdited for the one task.
    QVERIFY(!rowEditor.isShown());
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().name, ZVNotificationName::VideoFormatEdited);
    const ZVTargetFormat edited = heard.list.first().format();
    QCOMPARE(edited.videoSelectedEncoder, OptText("HEVC"));
    QCOMPARE(edited.videoSelectedRealEncoder, OptText("libx265"));
    QCOMPARE(edited.videoFrameRate, ZVFrameRate::FPS120);
    QCOMPARE(edited.audioMode, ZVAudioMode::Mono);
    QCOMPARE(edited.audioSampleRate, ZVAudioSampleRate::SampleRate44100);
    QCOMPARE(edited.audioBitRate, ZVAudioBitRate::BitRate320);

    // The row's task went away while the editor was open: the edit is dropped.
    show(rowEditor);
    // Emptying the list makes the predicate fail for t1, so confirming adds nothing.
    tasks.clear();
    ZV_STEP(click(rowEditor.confirmButton()));
    QCOMPARE(heard.list.size(), 1);

    // Passing true makes this an editor for all tasks, announced as VideoGeneralFormatEdited.
    EditVideoFormatVC allEditor(true);
    allEditor.setVideoFormat(videoPreset());
    show(allEditor);
    ZV_STEP(choose(allEditor.videoResolutionPopupBtn(), 3));
    // Cancelling discards the resolution pick, announces nothing and hides the editor.
    ZV_STEP(click(allEditor.cancelButton()));
    QCOMPARE(heard.list.size(), 1);
    QVERIFY(!allEditor.isShown());
    // The preset is set again before showing, so the confirmed format carries the preset's
    // resolution.
    allEditor.setVideoFormat(videoPreset());
    show(allEditor);
    ZV_STEP(click(allEditor.confirmButton()));
    QCOMPARE(heard.list.size(), 2);
    QCOMPARE(heard.list.last().name, ZVNotificationName::VideoGeneralFormatEdited);
    QCOMPARE(heard.list.last().format().videoResolution, videoPreset().videoResolution);
}

void tst_FormatEditors::audioEditorAnnouncements_data()
{
    QTest::addColumn<bool>("fromVideo");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("notification");
    // The constructor flag picks the general notification, and setFromVideo picks the video
    // family; the four rows cover each pairing.
    QTest::newRow("audio task") << false << false << ZVNotificationName::AudioFormatEdited;
    QTest::newRow("all audio tasks")
            << false << true << ZVNotificationName::AudioGeneralFormatEdited;
    QTest::newRow("video task") << true << false << ZVNotificationName::VideoFormatEdited;
    QTest::newRow("all video tasks")
            << true << true << ZVNotificationName::VideoGeneralFormatEdited;
}

void tst_FormatEditors::audioEditorAnnouncements()
{
    QFETCH(bool, fromVideo);
    QFETCH(bool, general);
    QFETCH(QString, notification);

    AnnouncementRecorder heard;
    EditAudioFormatVC editor(general);
    editor.setAudioFormat(audioPreset());
    editor.setFromVideo(fromVideo);
    show(editor);
    ZV_STEP(click(editor.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    QCOMPARE(heard.list.first().name, notification);
    // Every pairing hides the editor after its one announcement.
    QVERIFY(!editor.isShown());
}

void tst_FormatEditors::audioEditorChoicesAndDefaults()
{
    AnnouncementRecorder heard;
    EditAudioFormatVC editor(false);
    editor.setAudioFormat(audioPreset());
    show(editor);
    ZVAudioSettingsControls *audio = editor.audioControls();
    // The label is the extension, a space, then the translated preset name.
    QCOMPARE(editor.formatNameLabel()->text(),
             QStringLiteral("MP3 ") + qtTrId("Format.Name.MP3.High"));
    QCOMPARE(audio->audioModePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));
    QCOMPARE(audio->audioSampleRatePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));
    QCOMPARE(audio->audioBitratePopupBtn()->currentText(), qtTrId("Format.Property.Auto"));

    // Untouched defaults stay absent.
    ZV_STEP(click(editor.confirmButton()));
    QCOMPARE(heard.list.size(), 1);
    const ZVTargetFormat unchanged = heard.list.first().format();
    // Confirming without touching anything leaves mode, sample rate and bit rate absent rather
    // than filled with defaults.
    QVERIFY(!unchanged.audioMode && !unchanged.audioSampleRate && !unchanged.audioBitRate);

    show(editor);
    ZV_STEP(choose(audio->audioModePopupBtn(), 1));
    // A pick updates the stored format at once, before any confirmation.
    QCOMPARE(editor.audioFormat()->audioMode, ZVAudioMode::Stereo);
    ZV_STEP(choose(audio->audioModePopupBtn(), 2));
    ZV_STEP(choose(audio->audioBitratePopupBtn(), 2));
    // Cancelling after picks sends nothing, so the list still holds only the first announcement.
    ZV_STEP(click(editor.cancelButton()));
    QCOMPARE(heard.list.size(), 1);

    // The next showing starts from the format the opener sets.
    editor.setAudioFormat(audioPreset());
    show(editor);
    // The mode popup is back at index 0, so the Mono and bit rate picks made before cancelling did
    // not carry over.
    QCOMPARE(audio->audioModePopupBtn()->currentIndex(), 0);
    ZV_STEP(choose(audio->audioModePopupBtn(), 2));
    ZV_STEP(click(editor.confirmButton()));
    QCOMPARE(heard.list.last().format().audioMode, ZVAudioMode::Mono);
    // The bit rate picked before cancelling is gone because the preset was set again.
    QVERIFY(!heard.list.last().format().audioBitRate);
}

ZV_TEST_MAIN(tst_FormatEditors)
#include "tst_FormatEditors.moc"
