/*
 * Tests the audio conversion path in three layers: the pure argument and cover-picture rules of
 * ZVConvertAudioCommand, output naming through a DrivenRunner that records commands without
 * running ffmpeg, and real encodes through ProcessFFmpegRunner whose outputs are read back with
 * ffprobe. initTestCase builds, once, a one-second FLAC with an attached PNG cover in m_dir, and
 * the real-ffmpeg cases share it. Each real case probes the source by constructing a ZVTask, then
 * calls convertAudio with that task's index in convertAudioTasks. It then waits for the runner to
 * go idle and checks the delegate's last event and the probed streams.
 */
#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConvertAudioCommand.h"
#include "engine/ZVConverterManager.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>

using zvtest::ConsoleCapture;
using zvtest::DrivenRunner;
using zvtest::SessionRecorder;

namespace {

QStringList words(const QString &text)
{
    // Expected command lines are written as one string and split on spaces, so no argument
    // compared this way may itself contain a space.
    return text.split(' ', Qt::SkipEmptyParts);
}

ZVMedia audioSource(const QString &path, bool cover)
{
    // Built by hand without probing: duration 1 and a ZVAudio whose hasValidArtwokStream flag
    // stands for whether the source carries a cover picture.
    ZVMedia media;
    media.url = QUrl::fromLocalFile(path);
    media.title = QFileInfo(path).completeBaseName();
    media.type = ZVMediaType::Audio;
    media.duration = 1;
    ZVAudio audio;
    audio.hasValidArtwokStream = cover;
    media.audio = audio;
    return media;
}

ZVTargetFormat audioFormat(const QString &container)
{
    // Only the type and container are set; every other option keeps its default, which the command
    // builder treats as not asked for.
    ZVTargetFormat format;
    format.type = ZVFormatType::AudioFormat;
    format.audioFormat = container;
    return format;
}

QList<QJsonObject> streamsOf(const QString &path, const QString &type)
{
    // The ffprobe JSON of the file, cut down to the streams of one codec_type ("audio", "video").
    return zvtest::streamsOfType(zvtest::probe(path), type);
}

// The name ffprobe gives the output of each encoder of the catalogue.
QString probedCodec(const QString &encoder)
{
    // Only encoders whose probed name differs are listed; any other encoder, such as aac or flac,
    // falls back to its own name through value's default.
    static const QHash<QString, QString> names{
            {"libmp3lame", "mp3"}, {"libvorbis", "vorbis"}, {"libopus", "opus"}};
    return names.value(encoder, encoder);
}

ZVTask withNewId(ZVTask task)
{
    // The task is taken by value, so the probed original stays untouched and several list entries
    // can come from one probe, each with its own id.
    task.id = QUuid::createUuid().toString();
    return task;
}

} // namespace

class tst_ConvertAudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QTemporaryDir can fail to create its folder; every later path is built inside it.
        QVERIFY(m_dir.isValid());
        // A FLAC with an attached cover picture.
        const QString cover = m_dir.filePath("cover.png");
        // Renders one 64x64 test-pattern frame as the PNG to attach.
        QVERIFY(zvtest::runTool("ffmpeg",
                                {"-v",
                                 "error",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "testsrc=size=64x64",
                                 "-frames:v",
                                 "1",
                                 cover})
                        .ok());
        // The picture is mapped as a second stream with attached_pic disposition, so probing the
        // file sets hasValidArtwokStream. The quote, spaces and brackets in the name are checked
        // again in the output name.
        m_flac = zvtest::makeAudio(m_dir.filePath("it's a [song].flac"),
                                   1,
                                   {"-i",
                                    cover,
                                    "-map",
                                    "0",
                                    "-map",
                                    "1",
                                    "-c:a",
                                    "flac",
                                    "-c:v",
                                    "png",
                                    "-disposition:v",
                                    "attached_pic"});
        QVERIFY(!m_flac.isEmpty());
    }

    // --- Command lines ---------------------------------------------------------------------

    void workedExample()
    {
        // Worked example: the encoder "E" is passed as it is to -c:a, Stereo gives -ac 2, 44100
        // gives -ar 44100 and BitRate192 gives -b:a 192k. The mp3 target with a cover adds -c:v
        // mjpeg.
        ZVTargetFormat format = audioFormat("mp3");
        format.audioRealEncoder = "E";
        format.audioMode = ZVAudioMode::Stereo;
        format.audioSampleRate = ZVAudioSampleRate::SampleRate44100;
        format.audioBitRate = ZVAudioBitRate::BitRate192;
        const ZVMedia media = audioSource("/in/song.flac", true);
        QCOMPARE(ZVConvertAudioCommand::arguments("/in/song.flac", media, format, "/out/song.mp3"),
                 words("-i /in/song.flac -c:a E -ac 2 -ar 44100 -b:a 192k -c:v mjpeg "
                       "-max_muxing_queue_size 9999 /out/song.mp3"));

        // Nothing set: no audio options at all; an automatic bit rate names none either.
        QCOMPARE(ZVConvertAudioCommand::arguments(
                         "/in/song.flac", media, ZVTargetFormat(), "/out/song.mp3"),
                 words("-i /in/song.flac -c:v mjpeg -max_muxing_queue_size 9999 /out/song.mp3"));
        // An empty format whose only setting is an automatic bit rate, on a source without a
        // cover: the picture is dropped with -vn and no -b:a is written.
        format = ZVTargetFormat();
        format.audioBitRate = ZVAudioBitRate::BitRateAuto;
        QCOMPARE(ZVConvertAudioCommand::arguments(
                         "/in/song.flac", audioSource("/in/song.flac", false), format, "/o.mp3"),
                 words("-i /in/song.flac -vn -max_muxing_queue_size 9999 /o.mp3"));
    }

    void coverPictureRule_data()
    {
        // Optional so that a format naming no container at all can be tested; describedAudio false
        // removes media.audio altogether.
        QTest::addColumn<std::optional<QString>>("container");
        QTest::addColumn<bool>("describedAudio");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QString>("picture");

        using C = std::optional<QString>;
        // Rows: mp3, flac and an unnamed container keep the cover as MJPEG; m4a, ogg, opus, wma
        // and wav drop it with -vn.
        QTest::newRow("mp3 with a cover") << C("mp3") << true << true << "-c:v mjpeg";
        QTest::newRow("flac with a cover") << C("flac") << true << true << "-c:v mjpeg";
        QTest::newRow("no container named: mp3") << C() << true << true << "-c:v mjpeg";
        QTest::newRow("mp3 without a cover") << C("mp3") << true << false << "-vn";
        QTest::newRow("m4a never keeps it") << C("m4a") << true << true << "-vn";
        // The container match is case-sensitive: "M4A" is not m4a, so it falls back to following
        // the cover flag and keeps the picture.
        QTest::newRow("upper-case M4A follows the cover")
                << C("M4A") << true << true << "-c:v mjpeg";
        // With no audio description there is no cover flag to read, and the picture options are
        // kept as if there were one.
        QTest::newRow("no audio description") << C("mp3") << false << false << "-c:v mjpeg";
        QTest::newRow("ogg cannot hold one") << C("ogg") << true << true << "-vn";
        QTest::newRow("opus cannot hold one") << C("opus") << true << true << "-vn";
        QTest::newRow("wma would make it a video track") << C("wma") << true << true << "-vn";
        QTest::newRow("wav") << C("wav") << true << true << "-vn";
    }

    void coverPictureRule()
    {
        QFETCH(std::optional<QString>, container);
        QFETCH(bool, describedAudio);
        QFETCH(bool, cover);
        QFETCH(QString, picture);
        ZVMedia media = audioSource("/in/a.flac", cover);
        // Resets the optional, so media.audio holds no ZVAudio at all, not one with a false flag.
        if (!describedAudio)
            media.audio.reset();
        ZVTargetFormat format;
        format.audioFormat = container;
        // pictureOptions returns only the picture part of the arguments, the same part that
        // arguments places before -max_muxing_queue_size.
        QCOMPARE(ZVConvertAudioCommand::pictureOptions(media, format), words(picture));
    }

    void namesAvoidOtherUnfinishedTasks()
    {
        // The DrivenRunner never writes a file, so the second name can only come from the first
        // task's target, which is a.mp3 before anything exists on disk.
        QTemporaryDir out;
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        auto runner = std::make_shared<DrivenRunner>();
        engine.setFFmpegRunner(runner);
        const ZVMedia wav = audioSource("/in/a.wav", false);
        const ZVMedia flac = audioSource("/in/a.flac", false);
        for (const ZVMedia &media : {wav, flac}) {
            ZVTask task;
            task.id = QUuid::createUuid().toString();
            task.originalUrl = media.url;
            task.media = media;
            engine.convertAudioTasks << task;
        }
        ConsoleCapture console;
        // Session ids start at 1 on a fresh engine and go up by one per started session.
        QCOMPARE(engine.convertAudio(out.path(), 0, wav, audioFormat("mp3"), nullptr), 1);
        QCOMPARE(engine.convertAudio(out.path(), 1, flac, audioFormat("mp3"), nullptr), 2);
        QCOMPARE(engine.convertAudioTasks[0].targetUrl, QUrl::fromLocalFile(out.path() + "/a.mp3"));
        QCOMPARE(engine.convertAudioTasks[1].targetUrl,
                 QUrl::fromLocalFile(out.path() + "/a(1).mp3"));
        QCOMPARE(engine.convertAudioTasks[1].ffmpegSessionId, 2);
        // Each started session is logged as "FFmpeg Command: " followed by its arguments joined
        // with spaces; ConsoleCapture collects those lines.
        QVERIFY(console.lines().contains("FFmpeg Command: " + runner->commands.last().join(' ')));
        // Index 2 is outside the two-task list: -1 is returned and no third command is recorded.
        QCOMPARE(engine.convertAudio(out.path(), 2, wav, audioFormat("mp3"), nullptr), -1);
        QCOMPARE(runner->commands.size(), 2);
    }

    // --- The real ffmpeg -------------------------------------------------------------------

    void coverKeptWhereTheContainerHoldsIt_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<bool>("keepsCover");
        QTest::newRow("MP3") << "mp3"
                             << "libmp3lame" << true;
        QTest::newRow("M4A") << "m4a"
                             << "aac" << false;
        QTest::newRow("OGG") << "ogg"
                             << "libvorbis" << false;
    }

    void coverKeptWhereTheContainerHoldsIt()
    {
        QFETCH(QString, container);
        QFETCH(QString, encoder);
        QFETCH(bool, keepsCover);

        // A fresh engine per row, with the real process runner so a file is actually written and
        // can be probed.
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        engine.setFFmpegRunner(runner);
        // Constructing a ZVTask from the URL probes the file, and the check below relies on that
        // probe having found the cover stream.
        engine.convertAudioTasks
                = {ZVTask(QUrl::fromLocalFile(m_flac), ZVTaskType::ConvertAudio, engine)};
        const ZVMedia media = engine.convertAudioTasks[0].media;
        QVERIFY(media.audio && media.audio->hasValidArtwokStream);
        ZVTargetFormat format = audioFormat(container);
        format.audioRealEncoder = encoder;

        SessionRecorder delegate;
        const qint64 id = engine.convertAudio(m_dir.path(), 0, media, format, &delegate);
        // Waits up to 60 s for every session to end; false means one was still running.
        QVERIFY(runner->waitUntilIdle(60000));
        // The last delegate event must be the finish of the session this call returned.
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString output = engine.convertAudioTasks[0].targetUrl->toLocalFile();
        // The output takes the source's complete base name, odd characters included, plus the
        // container as its extension.
        QCOMPARE(output, m_dir.filePath("it's a [song]." + container));
        QCOMPARE(streamsOf(output, "audio").value(0).value("codec_name").toString(),
                 probedCodec(encoder));
        const QList<QJsonObject> pictures = streamsOf(output, "video");
        // MP3 keeps the cover as one MJPEG stream still marked attached_pic; M4A and OGG keep no
        // video stream.
        QCOMPARE(pictures.size(), keepsCover ? 1 : 0);
        if (keepsCover) {
            QCOMPARE(pictures.first().value("codec_name").toString(), "mjpeg");
            QCOMPARE(pictures.first().value("disposition").toObject().value("attached_pic"), 1);
        }
    }

    // A 5.1 source where the format leaves the channels open: mixed down to what the encoder
    // takes, kept where it takes them all.
    void surroundSoundFitsTheEncoder_data()
    {
        // A key such as "WMA-0" is split at the dash into the group and the preset id that
        // findFormat takes.
        QTest::addColumn<QString>("presetKey");
        QTest::addColumn<int>("channels");
        QTest::newRow("WMA-0") << "WMA-0" << 2;
        // The WMA preset mixes the six channels down to two; the M4A one keeps all six.
        QTest::newRow("M4A-0") << "M4A-0" << 6;
    }

    void surroundSoundFitsTheEncoder()
    {
        QFETCH(QString, presetKey);
        QFETCH(int, channels);
        const QString source = m_dir.filePath("surround.flac");
        // Made once and reused by every row, since m_dir lives for the whole test object.
        if (!QFileInfo::exists(source))
            QVERIFY(!zvtest::makeAudio(source, 1, {"-ac", "6"}).isEmpty());
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        engine.setFFmpegRunner(runner);
        engine.convertAudioTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertAudio, engine)};
        const ZVMedia media = engine.convertAudioTasks[0].media;
        const std::optional<ZVTargetFormat> format
                = engine.findFormat(presetKey.section('-', 0, 0), presetKey.section('-', 1));
        QVERIFY(format);

        QTemporaryDir out;
        SessionRecorder delegate;
        const qint64 id = engine.convertAudio(out.path(), 0, media, *format, &delegate);
        QVERIFY(runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString output = engine.convertAudioTasks[0].targetUrl->toLocalFile();
        QCOMPARE(streamsOf(output, "audio").value(0).value("channels").toInt(), channels);
    }

    // Every audio preset of the catalogue converts; a few sessions at a time.
    void everyCataloguePresetConverts()
    {
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        engine.setFFmpegRunner(runner);
        // One probe of the shared FLAC serves every preset; withNewId copies it per run.
        const ZVTask probed(QUrl::fromLocalFile(m_flac), ZVTaskType::ConvertAudio, engine);

        QList<ZVTargetFormat> presets;
        // The default preset of each audio group in the catalogue; more than ten are expected.
        for (const QString &group : engine.audioFormatGroupList)
            presets << engine.defaultFormat().audio.value(group);
        QVERIFY(presets.size() > 10);

        QTemporaryDir out;
        SessionRecorder delegate;
        QHash<qint64, ZVTargetFormat> started;
        // Starts at most as many sessions as there are cores, then waits for that batch to end
        // before the next. At least one is started even if the count is unknown.
        const int batch = std::max(1, QThread::idealThreadCount());
        for (qsizetype first = 0; first < presets.size(); first += batch) {
            for (qsizetype i = first; i < std::min(presets.size(), first + batch); ++i) {
                const QString folder = out.filePath(presets[i].presetKey());
                QVERIFY(QDir().mkpath(folder));
                engine.convertAudioTasks << withNewId(probed);
                // The index is the copy's position in convertAudioTasks, which convertAudio uses
                // to find the task it updates.
                const qint64 index = engine.convertAudioTasks.size() - 1;
                const qint64 id
                        = engine.convertAudio(folder, index, probed.media, presets[i], &delegate);
                QVERIFY(id > 0);
                // Keeps which preset each task index ran with, for the checks after every batch
                // has ended.
                started.insert(index, presets[i]);
            }
            QVERIFY(runner->waitUntilIdle(60000));
        }

        // Joining the failure events gives an empty string only when none failed; otherwise the
        // mismatch shows which ones did.
        QCOMPARE(delegate.events().filter("fail").join(", "), QString());
        // One ffprobe read per output, as many at a time as there are cores.
        const QList<qint64> indexes = started.keys();
        // blockingMapped keeps the order of indexes, so probes[i] belongs to indexes[i].
        const QList<QJsonObject> probes = QtConcurrent::blockingMapped(
                indexes, [&engine](qint64 index) {
                    return zvtest::probe(engine.convertAudioTasks[index].targetUrl->toLocalFile());
                });
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const ZVTargetFormat &preset = started.value(indexes[i]);
            const QJsonObject &info = probes[i];
            const QString what = preset.presetKey();
            const QList<QJsonObject> audio = zvtest::streamsOfType(info, "audio");
            QVERIFY2(audio.size() == 1, qPrintable(what));
            QCOMPARE(audio.first().value("codec_name").toString(),
                     probedCodec(*preset.audioRealEncoder));
            // The sample rate is checked only where the preset fixes one; samplesPerSecond turns
            // the enum into hertz.
            if (preset.audioSampleRate)
                QCOMPARE(audio.first().value("sample_rate").toString().toInt(),
                         samplesPerSecond(*preset.audioSampleRate));
            // channelCount can give no count for a mode, and then the channels are not checked.
            if (const auto channels
                = preset.audioMode ? channelCount(*preset.audioMode) : std::nullopt)
                QCOMPARE(audio.first().value("channels").toInt(), *channels);
            const double seconds
                    = info.value("format").toObject().value("duration").toString().toDouble();
            // The source lasts 1 s; each output must be within 0.3 s of that.
            QVERIFY2(qAbs(seconds - 1) < 0.3, qPrintable(what + " " + QString::number(seconds)));
            // Same rule as the cover rows: only mp3 and flac targets keep the picture.
            const bool keepsCover = preset.audioFormat == "mp3" || preset.audioFormat == "flac";
            QVERIFY2(zvtest::streamsOfType(info, "video").size() == (keepsCover ? 1 : 0),
                     qPrintable(what));
        }
    }

private:
    // Lives as long as the test object, so the cover, the FLAC and the surround source are shared
    // by every test function.
    QTemporaryDir m_dir;
    QString m_flac;
};

ZV_TEST_MAIN(tst_ConvertAudio)
#include "tst_ConvertAudio.moc"
