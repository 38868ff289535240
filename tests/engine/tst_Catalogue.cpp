/*
 * Checks the shipped preset catalogue in two ways: its structure (tabs, group lists, settings
 * keys, required fields) and real encodes with the installed ffmpeg. initTestCase builds the
 * engine, reads the encoder-to-codec table from ffmpeg and makes two short sources that later
 * tests rely on. The encode rows turn presets into EncodeJobs, which runEncodeJobs batches per
 * source into single ffmpeg runs and then probes one by one through runEncodeJob. The odd-size
 * rows instead drive the engine's own convertVideo and compare the written picture size. A Slice
 * read from the environment decides which data rows and shape checks this process runs.
 */
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVStreamArguments.h"
#include "model/ZVEncodingChoices.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <algorithm>
#include <functional>

// The shipped preset catalogue: its shape as the picker and the settings use it, and that every
// preset really encodes with this machine's ffmpeg into its own container.
class tst_Catalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shippedCatalogueLoads();
    void everyPresetIsFoundByItsSettingsKey();
    void groupListsMatchTheirPresets();
    void presetsAreComplete();
    void everyPresetEncodes_data();
    void everyPresetEncodes();
    void oddSizedSourceKeepsItsSizeWithEveryEncoder_data();
    void oddSizedSourceKeepsItsSizeWithEveryEncoder();

private:
    // CTest runs this suite in slices so that the encodes spread over the cores:
    // ZV_TEST_SLICE="2/4" takes the second of every four encode rows, and the first slice also
    // takes the checks of the catalogue's shape. Without it everything runs.
    struct Slice
    {
        // The environment text counts from 1; sliceFromEnvironment shifts it, so "2/4" is stored
        // as 1.
        int index = 0; // counted from 0
        int count = 1;
        // False only after malformed ZV_TEST_SLICE text; initTestCase then fails the whole suite.
        bool valid = true;
        // Row numbers run across every data row in order. With count 4 and index 1, rows 1, 5, 9
        // and so on are taken; the default 0 of 1 takes every row.
        bool takes(int row) const { return row % count == index; }
        bool isFirst() const { return index == 0; }
    };
    static Slice sliceFromEnvironment();
    bool shapeChecksSkipped() const { return !m_slice.isFirst(); }

    // One picker tab: the title names test rows and failures, groups gives the listed order, and
    // presets maps each group name to its presets.
    struct Tab
    {
        const char *title;
        ZVFormatType type;
        QStringList groups;
        ZVFormatGroups presets;
    };
    QList<Tab> tabs() const;
    // Visits presets tab by tab in group-list order; presets filed under a group missing from the
    // list are never visited.
    void forEachPreset(const std::function<void(const Tab &, const ZVTargetFormat &)> &check) const;

    // Created in initTestCase with this object as its QObject parent, which deletes it.
    ZVConverterManager *m_engine = nullptr;
    // Holds the odd-sized clip, made by the first odd-size row that runs and reused by the rest.
    QTemporaryDir m_oddClip;
    // Encoder name -> the codec it writes, as `ffmpeg -encoders` lists them.
    QHash<QString, QString> m_encoderCodecs;
    // The encode sources, made once: a few frames prove a preset as well as a long clip.
    QTemporaryDir m_outputs;
    // Stereo 160x120 clip used for video conversion and for audio extraction.
    QString m_clip;
    // Mono tone used only for the audio conversion route.
    QString m_tone;
    // Numbers output files across all rows, so no two jobs write the same path in the shared
    // m_outputs folder.
    int m_outputCount = 0;
    // Read at construction, before initTestCase checks that it is valid.
    Slice m_slice = sliceFromEnvironment();
};

namespace {

// Builds the encoder-to-codec table from ffmpeg's encoder listing. An encoder with no "(codec
// ...)" note maps to its own name, so aac maps to aac.
QHash<QString, QString> readEncoderCodecs()
{
    const zvtest::ToolResult listing
            = zvtest::runTool(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    QHash<QString, QString> codecs;
    // " V....D libx264   libx264 H.264 / AVC / ... (codec h264)"; no "(codec ...)" when the
    // encoder is named like its codec.
    static const QRegularExpression line(QStringLiteral(R"(^\s[VAS][A-Z.]{5}\s+(\S+)\s+(.*)$)"));
    static const QRegularExpression codec(QStringLiteral(R"(\(codec (\S+)\)\s*$)"));
    for (const QString &text : QString::fromUtf8(listing.standardOutput).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        // Lines that do not fit the listing pattern are skipped, and so are those whose name field
        // is "=".
        if (!m.hasMatch() || m.captured(1) == QLatin1String("="))
            continue;
        const QRegularExpressionMatch c = codec.match(m.captured(2));
        codecs.insert(m.captured(1), c.hasMatch() ? c.captured(1) : m.captured(1));
    }
    return codecs;
}

// Splits a comma-joined catalogue field. An absent field gives no names, while the empty text
// gives a list holding one empty name.
QStringList encoderList(const std::optional<QString> &joined)
{
    return joined ? joined->split(QLatin1Char(',')) : QStringList{};
}

// Video, device and social presets all count as video-side; only audio presets do not.
bool isVideoSide(const ZVTargetFormat &preset)
{
    return preset.type != ZVFormatType::AudioFormat;
}

// The picture size of an encode test: the preset's size fitted into 192 pixels, aspect kept,
// even sides; absent for a preset that keeps the source's size.
std::optional<QSize> testPictureSize(const ZVTargetFormat &preset)
{
    // Absent and empty resolutions both mean the preset keeps the source's size, so no test size
    // is set.
    if (!preset.videoResolution || preset.videoResolution->isEmpty())
        return std::nullopt;
    const std::optional<QSizeF> size = parseResolution(*preset.videoResolution);
    if (!size)
        return std::nullopt;
    // The scale only ever shrinks. 1920x1080 gives scale 0.1 and 192x108, while 100x75 keeps scale
    // 1 and becomes 100x74.
    const double scale = std::min(1.0, 192.0 / std::max(size->width(), size->height()));
    // Truncates, then clears the lowest bit, with 2 as the floor so that a tiny side never reaches
    // 0.
    const auto even = [](double side) { return std::max(2, static_cast<int>(side) & ~1); };
    return QSize(even(size->width() * scale), even(size->height() * scale));
}

// The video options of a conversion with this encoder, as the converter writes them.
QStringList videoOptions(const ZVTargetFormat &preset, const QString &encoder)
{
    const std::optional<QSize> size = testPictureSize(preset);
    // A conversion always carries a bit rate (the preset's, or one derived from the source).
    const qint64 bitRate = preset.videoBitRate.value_or(0) > 0 ? *preset.videoBitRate : 1000000;
    // With no test size, width and height go in as 0 with the keep-size flag set; a missing frame
    // rate is passed the same way, as 0 with its own flag.
    return ZVStreamArguments::videoArguments(
            ZVStreamArguments::encoderThatRuns(encoder, preset.videoFormat), encoder,
            size ? size->width() : 0, size ? size->height() : 0,
            !size, preset.videoFrameRate ? framesPerSecond(*preset.videoFrameRate) : 0,
            !preset.videoFrameRate, bitRate, false, std::nullopt, std::nullopt, std::nullopt, true,
            0, false, false);
}

// The audio options of a preset; allTracks maps every audio stream as a video conversion does.
QStringList audioOptions(const ZVTargetFormat &preset, bool allTracks = false)
{
    // An absent bit rate and BitRateAuto both give 0 with the automatic flag set.
    const bool autoBitRate = !preset.audioBitRate
                             || *preset.audioBitRate == ZVAudioBitRate::BitRateAuto;
    // The second argument is the opposite of allTracks; a missing sample rate is passed as 0 with
    // its flag set.
    return ZVStreamArguments::audioArguments(
            0, !allTracks, preset.audioRealEncoder, preset.audioMode,
            preset.audioSampleRate ? samplesPerSecond(*preset.audioSampleRate) : 0,
            !preset.audioSampleRate,
            autoBitRate ? 0 : bitsPerSecond(*preset.audioBitRate), autoBitRate);
}

// ConvertVideo encodes a video-side preset from the stereo clip; ExtractAudio and ConvertAudio
// test an audio preset from the clip and from the mono tone.
enum class Route { ConvertVideo, ExtractAudio, ConvertAudio };

// One ffmpeg output to produce and check. videoEncoder is empty on both audio routes, and label
// starts every failure text of the job.
struct EncodeJob
{
    QString label;
    ZVTargetFormat preset;
    Route route = Route::ConvertVideo;
    QString videoEncoder;
    QString source;
    QString output;
};

// -nostdin stops ffmpeg from reading standard input, and -loglevel error leaves only real
// complaints in standard error, which runEncodeJob quotes.
QStringList inputArguments(const QString &source)
{
    return {QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-i"),
            source};
}

// Everything of a job's command line after its input: the options apply to this output only.
QStringList outputArguments(const EncodeJob &job)
{
    QStringList args;
    switch (job.route) {
    case Route::ConvertVideo: {
        // The container is compared in lower case, so "MP4" and "mp4" both get the metadata flag.
        const QString container = job.preset.videoFormat.value_or(QString()).toLower();
        if (container == QLatin1String("mp4") || container == QLatin1String("mov"))
            args << QStringLiteral("-movflags") << QStringLiteral("use_metadata_tags");
        // Video conversions map every audio track, while the audio routes below map audio with
        // allTracks off.
        args << videoOptions(job.preset, job.videoEncoder) << audioOptions(job.preset, true);
        break;
    }
    case Route::ExtractAudio:
        // Keeps only the clip's first audio stream, so the output must hold no video, as
        // runEncodeJob checks.
        args << audioOptions(job.preset) << QStringLiteral("-map") << QStringLiteral("0:a:0");
        break;
    case Route::ConvertAudio:
        // -vn turns off video for this output, so it holds audio only.
        args << audioOptions(job.preset) << QStringLiteral("-vn");
        break;
    }
    // The output path comes last because ffmpeg applies the options before it to that output; this
    // is what lets encodeTogether chain several outputs after one input.
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("9999") << job.output;
    return args;
}

QStringList commandLine(const EncodeJob &job)
{
    return inputArguments(job.source) + outputArguments(job);
}

// Returns the first stream of that type in the probe result, or the empty object, whose fields
// then read as empty text or 0 in the checks.
QJsonObject firstStream(const QJsonObject &probed, const QString &codecType)
{
    for (const QJsonValue &stream : probed.value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == codecType)
            return stream.toObject();
    }
    return {};
}

// Runs one encode, unless encoded already, and reads the result back; the empty text when
// everything matches.
QString runEncodeJob(const EncodeJob &job,
                     const QHash<QString, QString> &encoderCodecs,
                     bool encoded = false)
{
    const QString failure = job.label + QStringLiteral(": ");
    if (!encoded) {
        QFile::remove(job.output); // what a failed shared run left
        const QStringList args = commandLine(job);
        const zvtest::ToolResult run = zvtest::runTool(QStringLiteral("ffmpeg"), args);
        if (!run.ok()) {
            // libx265 prints its banner whatever the log level; keep ffmpeg's own complaint.
            QStringList errors = QString::fromUtf8(run.standardError).split(QLatin1Char('\n'));
            // Drops blank lines and the x265 banner and progress lines. The quoted complaint is
            // cut to 300 characters and followed by the full command, so it can be rerun by hand.
            errors.removeIf([](const QString &line) {
                return line.trimmed().isEmpty() || line.startsWith(QLatin1String("x265 ["))
                       || line.startsWith(QLatin1String("encoded "));
            });
            return failure + QStringLiteral("ffmpeg failed: ")
                   + errors.join(QLatin1Char(' ')).left(300) + QStringLiteral("\n    ffmpeg ")
                   + args.join(QLatin1Char(' '));
        }
    }
    // Also reached for jobs of a successful shared run, whose individual checks all happen here.
    const QJsonObject probed = zvtest::probe(job.output);
    QStringList problems;

    const QJsonObject video = firstStream(probed, QStringLiteral("video"));
    if (job.route == Route::ConvertVideo) {
        // The expected codec comes from the encoder table. An encoder missing from the table
        // expects the empty name, so any written codec is reported as a mismatch.
        const QString expected = encoderCodecs.value(job.videoEncoder);
        if (video.value(QStringLiteral("codec_name")).toString() != expected)
            problems << QStringLiteral("video codec %1, expected %2")
                                .arg(video.value(QStringLiteral("codec_name")).toString(),
                                     expected);
        // Compared only when the preset sets a size; keep-size presets are left to the odd-size
        // test.
        if (const std::optional<QSize> size = testPictureSize(job.preset)) {
            const QSize written(video.value(QStringLiteral("width")).toInt(),
                                video.value(QStringLiteral("height")).toInt());
            if (written != *size)
                problems << QStringLiteral("picture %1x%2, expected %3x%4")
                                    .arg(written.width())
                                    .arg(written.height())
                                    .arg(size->width())
                                    .arg(size->height());
        }
    } else if (!video.isEmpty()) {
        // Both audio routes must write audio only.
        problems << QStringLiteral("unexpected video stream");
    }

    const QJsonObject audio = firstStream(probed, QStringLiteral("audio"));
    // An absent audio encoder looks up the empty name, so the expected codec is the empty text.
    const QString expectedAudio
            = encoderCodecs.value(job.preset.audioRealEncoder.value_or(QString()));
    if (audio.value(QStringLiteral("codec_name")).toString() != expectedAudio)
        problems << QStringLiteral("audio codec %1, expected %2")
                            .arg(audio.value(QStringLiteral("codec_name")).toString(),
                                 expectedAudio);
    if (job.preset.audioSampleRate) {
        const int expected = samplesPerSecond(*job.preset.audioSampleRate);
        // The probe gives the sample rate as text, so it is converted to a number before
        // comparing.
        if (audio.value(QStringLiteral("sample_rate")).toString().toInt() != expected)
            problems << QStringLiteral("sample rate %1, expected %2")
                                .arg(audio.value(QStringLiteral("sample_rate")).toString())
                                .arg(expected);
    }
    if (job.preset.audioMode) {
        const std::optional<int> channels = channelCount(*job.preset.audioMode);
        // Modes for which channelCount gives no number skip this check.
        if (channels && audio.value(QStringLiteral("channels")).toInt() != *channels)
            problems << QStringLiteral("%1 channels, expected %2")
                                .arg(audio.value(QStringLiteral("channels")).toInt())
                                .arg(*channels);
    }
    // All problems of one job are reported together on one line, after its label.
    return problems.isEmpty() ? QString() : failure + problems.join(QStringLiteral("; "));
}

// Encodes the jobs of one source in a single ffmpeg run, each output with its own options:
// starting ffmpeg costs more than encoding a few frames. False when that run failed.
bool encodeTogether(const QList<EncodeJob> &jobs)
{
    // Every job of a batch shares the first job's source, as runEncodeJobs groups them; one
    // failing output fails the whole run.
    QStringList args = inputArguments(jobs.first().source);
    for (const EncodeJob &job : jobs)
        args << outputArguments(job);
    return zvtest::runTool(QStringLiteral("ffmpeg"), args).ok();
}

// Runs every job and reads every output back; the failures, named. When a shared run fails,
// each of its jobs runs alone so that the failing ones are named with their own complaint.
QStringList runEncodeJobs(const QList<EncodeJob> &jobs, const QHash<QString, QString> &codecs)
{
    // Groups jobs by source in order of first appearance. In everyPresetEncodes this gives at most
    // two batches: the clip and the tone.
    QList<QList<EncodeJob>> bySource;
    for (const EncodeJob &job : jobs) {
        const auto same = std::find_if(bySource.begin(), bySource.end(), [&](const auto &batch) {
            return batch.first().source == job.source;
        });
        if (same == bySource.end())
            bySource.append({job});
        else
            same->append(job);
    }
    // The shared runs of different sources go on in parallel on the global thread pool.
    const QList<bool> batchesEncoded = QtConcurrent::blockingMapped<QList<bool>>(
            bySource, [](const QList<EncodeJob> &batch) { return encodeTogether(batch); });
    // Each job carries whether its batch succeeded: true means only probe the output, false makes
    // runEncodeJob encode it alone.
    QList<std::pair<EncodeJob, bool>> checks;
    for (qsizetype i = 0; i < bySource.size(); ++i) {
        for (const EncodeJob &job : bySource.at(i))
            checks.append({job, batchesEncoded.at(i)});
    }
    QStringList failures = QtConcurrent::blockingMapped<QStringList>(
            checks, [codecs](const std::pair<EncodeJob, bool> &check) {
                return runEncodeJob(check.first, codecs, check.second);
            });
    // Passing jobs return the empty text, which is removed so that only named failures remain.
    failures.removeAll(QString());
    return failures;
}

} // namespace

tst_Catalogue::Slice tst_Catalogue::sliceFromEnvironment()
{
    const QString text = QString::fromLocal8Bit(qgetenv("ZV_TEST_SLICE"));
    // An unset or empty variable runs everything.
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    const int index = parts.value(0).toInt(&indexOk);
    const int count = parts.value(1).toInt(&countOk);
    // Any other shape is invalid: "0/4", "5/4", "2" and "a/b" all give an invalid slice, which
    // initTestCase turns into a failure.
    if (parts.size() != 2 || !indexOk || !countOk || count < 1 || index < 1 || index > count)
        return Slice{0, 1, false};
    // Shifts the one-based index, so "2/4" becomes index 1 of 4.
    return Slice{index - 1, count, true};
}

void tst_Catalogue::initTestCase()
{
    QVERIFY2(m_slice.valid, "ZV_TEST_SLICE reads index/count, such as 2/4");
    // Loads the catalogue shipped with the build; every other test reads it through tabs() and
    // findFormat.
    m_engine = new ZVConverterManager(ZVConverterManager::defaultCatalogPath(), this);
    m_encoderCodecs = readEncoderCodecs();
    // libx264 serves as a sign that the listing was read at all; an empty table would fail every
    // encoder check.
    QVERIFY2(m_encoderCodecs.contains(QStringLiteral("libx264")),
             "ffmpeg -encoders lists no encoders");

    // A stereo clip for the video routes, a mono tone for audio conversion: some encoders
    // accept a bit rate for two channels that they refuse for one.
    QVERIFY(m_outputs.isValid());
    m_clip = zvtest::makeVideo(m_outputs.filePath(QStringLiteral("clip.mkv")),
                               0.2,
                               {160, 120},
                               {QStringLiteral("-ac"), QStringLiteral("2")});
    m_tone = zvtest::makeAudio(m_outputs.filePath(QStringLiteral("tone.wav")), 0.2);
    QVERIFY(!m_clip.isEmpty());
    QVERIFY(!m_tone.isEmpty());
}

QList<tst_Catalogue::Tab> tst_Catalogue::tabs() const
{
    // The four tabs in a fixed order; this order sets the row numbers used for slicing.
    const ZVDefaultFormat &catalogue = m_engine->defaultFormat();
    return {{"video", ZVFormatType::VideoFormat, catalogue.videoGroup, catalogue.video},
            {"audio", ZVFormatType::AudioFormat, catalogue.audioGroup, catalogue.audio},
            {"device", ZVFormatType::DeviceFormat, catalogue.deviceGroup, catalogue.device},
            {"social", ZVFormatType::SocialFormat, catalogue.socialGroup, catalogue.social}};
}

void tst_Catalogue::forEachPreset(
        const std::function<void(const Tab &, const ZVTargetFormat &)> &check) const
{
    for (const Tab &tab : tabs()) {
        for (const QString &group : tab.groups) {
            for (const ZVTargetFormat &preset : tab.presets.value(group))
                check(tab, preset);
        }
    }
}

void tst_Catalogue::shippedCatalogueLoads()
{
    if (shapeChecksSkipped())
        QSKIP("checked by the first slice");
    // Each tab needs at least one group; the tab's title names the failure.
    for (const Tab &tab : tabs())
        QVERIFY2(!tab.groups.isEmpty(), tab.title);

    // The presets new tasks start from.
    const std::optional<ZVTargetFormat> video
            = m_engine->findFormat(QStringLiteral("MP4"), QStringLiteral("0"));
    QVERIFY(video);
    QCOMPARE(video->type, ZVFormatType::VideoFormat);
    QCOMPARE(video->videoFormat, QStringLiteral("mp4"));
    QCOMPARE(video->videoSelectedRealEncoder, QStringLiteral("libx264"));
    QCOMPARE(video->audioRealEncoder, QStringLiteral("aac"));
    // The empty text, not an absent one: the editor then shows the source's own size as a choice.
    QVERIFY(video->videoResolution && video->videoResolution->isEmpty());

    const std::optional<ZVTargetFormat> audio
            = m_engine->findFormat(QStringLiteral("MP3"), QStringLiteral("0"));
    QVERIFY(audio);
    QCOMPARE(audio->type, ZVFormatType::AudioFormat);
    QCOMPARE(audio->audioFormat, QStringLiteral("mp3"));
    QCOMPARE(audio->audioRealEncoder, QStringLiteral("libmp3lame"));
}

void tst_Catalogue::everyPresetIsFoundByItsSettingsKey()
{
    if (shapeChecksSkipped())
        QSKIP("checked by the first slice");
    // The settings store a preset as "group-id" and split it at every hyphen; a hyphen in either
    // part, a duplicate id or a group name shared between tabs makes the stored choice come
    // back as another preset or as none.
    QStringList failures;
    forEachPreset([&](const Tab &tab, const ZVTargetFormat &preset) {
        // findFormat does not search the social dictionary, as tst_CatalogueLoading shows, so
        // social presets are not looked up.
        if (tab.type == ZVFormatType::SocialFormat)
            return;
        const QStringList parts = preset.presetKey().split(QLatin1Char('-'), Qt::SkipEmptyParts);
        const std::optional<ZVTargetFormat> found
                = parts.size() >= 2 ? m_engine->findFormat(parts[0], parts[1]) : std::nullopt;
        // The found preset must also compare equal and carry the same name, so a duplicate id that
        // brings back a different preset is caught.
        if (!found || found->name != preset.name || !(*found == preset))
            failures << preset.presetKey();
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char(' '))));
}

void tst_Catalogue::groupListsMatchTheirPresets()
{
    if (shapeChecksSkipped())
        QSKIP("checked by the first slice");
    QStringList failures;
    for (const Tab &tab : tabs()) {
        const QString where = QLatin1String(tab.title) + QStringLiteral(" tab: ");
        QStringList listed = tab.groups;
        // Removing duplicates shrinks the list only when a group appears twice, which is how the
        // duplicate is found.
        listed.removeDuplicates();
        if (listed.size() != tab.groups.size())
            failures << where + QStringLiteral("a group is listed twice");
        for (const QString &group : tab.groups) {
            if (tab.presets.value(group).isEmpty())
                failures << where + group + QStringLiteral(" has no presets");
        }
        // Walks the dictionary itself to catch groups that forEachPreset never visits because the
        // list leaves them out.
        for (auto it = tab.presets.cbegin(); it != tab.presets.cend(); ++it) {
            if (!tab.groups.contains(it.key()))
                failures << where + it.key() + QStringLiteral(" is not in the group list");
            for (const ZVTargetFormat &preset : it.value()) {
                if (preset.group != it.key() || preset.type != tab.type)
                    failures << where + preset.presetKey()
                                        + QStringLiteral(" has another group or type");
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_Catalogue::presetsAreComplete()
{
    if (shapeChecksSkipped())
        QSKIP("checked by the first slice");
    QStringList failures;
    const auto knownEncoder
            = [&](const QString &encoder) { return m_encoderCodecs.contains(encoder); };
    forEachPreset([&](const Tab &, const ZVTargetFormat &preset) {
        const QString key = preset.presetKey() + QStringLiteral(": ");
        // qtTrId returns the id unchanged when no text exists, the same test tst_StringTables
        // uses.
        if (qtTrId(preset.name.toUtf8().constData()) == preset.name)
            failures << key + QStringLiteral("no text for ") + preset.name;
        if (!preset.audioRealEncoder || !knownEncoder(*preset.audioRealEncoder))
            failures << key + QStringLiteral("audio encoder missing or unknown");
        if (!preset.audioEncoder || preset.audioEncoder->isEmpty())
            failures << key + QStringLiteral("no audio encoder title");

        // Audio presets need a container and no video fields, and stop here.
        if (!isVideoSide(preset)) {
            if (preset.audioFormat.value_or(QString()).isEmpty())
                failures << key + QStringLiteral("no audio container");
            if (preset.videoFormat || preset.videoRealEncoder)
                failures << key + QStringLiteral("video fields on an audio preset");
            return;
        }
        if (preset.videoFormat.value_or(QString()).isEmpty())
            failures << key + QStringLiteral("no video container");
        const QStringList titles = encoderList(preset.videoEncoder);
        const QStringList encoders = encoderList(preset.videoRealEncoder);
        // Titles and encoders pair up by position, so "H.264,HEVC" needs exactly two encoder
        // names.
        if (encoders.isEmpty() || titles.size() != encoders.size())
            failures << key + QStringLiteral("encoder titles and names do not pair up");
        for (const QString &title : titles) {
            if (title.isEmpty())
                failures << key + QStringLiteral("empty encoder title");
        }
        for (const QString &encoder : encoders) {
            if (!knownEncoder(encoder))
                failures << key + QStringLiteral("unknown encoder ") + encoder;
        }
        if (!preset.videoResolution || preset.videoResolution->isEmpty())
            return;
        // libx264 and libx265 refuse odd sides.
        const std::optional<QSizeF> size = parseResolution(*preset.videoResolution);
        // A size such as 720x405 fails on its odd height; sides under 2 and text that cannot be
        // parsed fail as well.
        if (!size || size->width() < 2 || size->height() < 2 || static_cast<int>(size->width()) % 2
            || static_cast<int>(size->height()) % 2)
            failures << key + QStringLiteral("bad picture size ") + *preset.videoResolution;
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_Catalogue::everyPresetEncodes_data()
{
    // One row per preset group of a tab; the group's encodes run side by side.
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("group");
    // The counter spans all tabs, so every process numbers the same rows alike and the slices
    // split them without overlap.
    int row = 0;
    for (const Tab &tab : tabs()) {
        for (const QString &group : tab.groups) {
            if (m_slice.takes(row++))
                QTest::addRow("%s %s", tab.title, qPrintable(group))
                        << QString::fromLatin1(tab.title) << group;
        }
    }
}

void tst_Catalogue::everyPresetEncodes()
{
    QFETCH(QString, tab);
    QFETCH(QString, group);
    // The sources come from initTestCase; a failure there leaves them empty.
    QVERIFY(!m_clip.isEmpty() && !m_tone.isEmpty());
    const QList<Tab> all = tabs();
    // The tab is found by its title, which the data function stored in the row's tab column.
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const Tab &each) {
        return QLatin1String(each.title) == tab;
    });
    QVERIFY(found != all.cend());
    const QList<ZVTargetFormat> presets = found->presets.value(group);
    QVERIFY(!presets.isEmpty());

    QList<EncodeJob> jobs;
    const auto add = [&](const ZVTargetFormat &preset,
                         Route route,
                         const QString &source,
                         const QString &videoEncoder,
                         const QString &container) {
        EncodeJob job;
        job.preset = preset;
        job.route = route;
        job.source = source;
        job.videoEncoder = videoEncoder;
        // The label joins the preset key and the encoder; " (mono source)" marks the tone route so
        // that the two audio jobs of a preset can be told apart.
        job.label = preset.presetKey() + QLatin1Char(' ')
                    + (videoEncoder.isEmpty() ? preset.audioRealEncoder.value_or(QString())
                                              : videoEncoder)
                    + (route == Route::ConvertAudio ? QStringLiteral(" (mono source)") : QString());
        // The container name becomes the file extension, from which ffmpeg chooses the output
        // format.
        job.output = m_outputs.filePath(QStringLiteral("out%1.").arg(m_outputCount++) + container);
        jobs << job;
    };
    for (const ZVTargetFormat &preset : presets) {
        if (isVideoSide(preset)) {
            // One job for each encoder the preset offers, so a preset with two encoders is encoded
            // twice.
            for (const QString &encoder : encoderList(preset.videoRealEncoder))
                add(preset,
                    Route::ConvertVideo,
                    m_clip,
                    encoder,
                    preset.videoFormat.value_or(QString()));
            continue;
        }
        const QString container = preset.audioFormat.value_or(QString());
        // Audio presets get two jobs: extraction from the stereo clip and conversion of the mono
        // tone.
        add(preset, Route::ExtractAudio, m_clip, QString(), container);
        add(preset, Route::ConvertAudio, m_tone, QString(), container);
    }

    const QStringList failures = runEncodeJobs(jobs, m_encoderCodecs);
    QVERIFY2(failures.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 encodes failed:\n")
                                .arg(failures.size())
                                .arg(jobs.size())
                        + failures.join(QLatin1Char('\n'))));
}

void tst_Catalogue::oddSizedSourceKeepsItsSizeWithEveryEncoder_data()
{
    // Every preset that keeps the source's size with the encoder it starts with, and each other
    // encoder such presets offer once.
    QTest::addColumn<ZVTargetFormat>("format");
    // Encoders that already have a row, from any preset.
    QSet<QString> covered;
    QList<std::pair<ZVTargetFormat, QString>> others;
    int row = 0;
    const auto add = [&](ZVTargetFormat format, const QString &encoder) {
        covered.insert(encoder);
        format.videoSelectedRealEncoder = encoder;
        // The counter runs before slicing, so each slice takes its share of the same row list.
        if (m_slice.takes(row++))
            QTest::newRow(qPrintable(format.presetKey() + QLatin1Char(' ') + encoder)) << format;
    };
    forEachPreset([&](const Tab &, const ZVTargetFormat &preset) {
        // Absent and empty resolutions both count as keep-size here.
        if (!isVideoSide(preset) || preset.videoResolution.value_or(QString()) != QString())
            return;
        const QStringList encoders = encoderList(preset.videoRealEncoder);
        // Encoders after the first are remembered and get a row later only if no row covers them
        // yet. With presets A "libx264,libx265" and B "libx264", the rows are A libx264, B libx264
        // and A libx265.
        for (qsizetype i = 1; i < encoders.size(); ++i)
            others.append({preset, encoders[i]});
        if (!encoders.isEmpty())
            add(preset, encoders.first());
    });
    for (const auto &[preset, encoder] : std::as_const(others)) {
        if (!covered.contains(encoder))
            add(preset, encoder);
    }
}

void tst_Catalogue::oddSizedSourceKeepsItsSizeWithEveryEncoder()
{
    // Clips scaled to 16:9 often come out with an odd side (720x405); the presets that keep the
    // source's size must still convert them, through the engine as a task does.
    QFETCH(ZVTargetFormat, format);
    QVERIFY(m_oddClip.isValid());
    const QString clip = m_oddClip.filePath(QStringLiteral("odd.mkv"));
    // The 161x121 source is written once per process and reused by later rows.
    if (!QFileInfo::exists(clip)) {
        QVERIFY(!zvtest::makeVideo(clip,
                                   0.2,
                                   {161, 121},
                                   {QStringLiteral("-c:v"),
                                    QStringLiteral("ffv1"),
                                    QStringLiteral("-pix_fmt"),
                                    QStringLiteral("yuv420p")})
                         .isEmpty());
    }
    // Built from the real file through the engine, so its media info is what a task would see.
    const ZVTask task(QUrl::fromLocalFile(clip), ZVTaskType::ConvertVideo, *m_engine);
    QVERIFY(task.media.video);
    QTemporaryDir out;
    // The task goes into the engine's list so that its target path can be read back after the run.
    m_engine->convertVideoTasks = {task};
    zvtest::SessionRecorder delegate;
    const qint64 id = m_engine->convertVideo(
            out.path(), 0, task.media, format, false, ZVTaskType::ConvertVideo, &delegate);
    // Waits up to two minutes for the runner; the last delegate event must then be this
    // conversion's finish.
    QVERIFY(m_engine->ffmpegRunner().waitUntilIdle(120000));
    QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));

    // One pixel off each odd side where the encoder needs even ones; the size kept otherwise.
    const QString output = m_engine->convertVideoTasks[0].targetUrl->toLocalFile();
    const QJsonObject video = firstStream(zvtest::probe(output), QStringLiteral("video"));
    // needsEvenSize decides what to expect: 161x121 becomes 160x120 for encoders that need even
    // sides and is kept otherwise.
    const bool even = ZVStreamArguments::needsEvenSize(*format.videoSelectedRealEncoder);
    QCOMPARE(QSize(video.value(QStringLiteral("width")).toInt(),
                   video.value(QStringLiteral("height")).toInt()),
             even ? QSize(160, 120) : QSize(161, 121));
}

ZV_TEST_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
