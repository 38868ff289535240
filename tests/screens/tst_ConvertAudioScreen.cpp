#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVOutputCheck.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/SelectFormatVC.h"
#include "kit/ActionBarButton.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/NamedImage.h"
#include "kit/ZVMessageHUD.h"
#include "kit/ZVProgressView.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVEncodingChoices.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "platform/FFmpegProgressParser.h"
#include "platform/FileDates.h"
#include "platform/MediaInformation.h"
#include "platform/ProcessFFmpegRunner.h"
#include "screens/ConvertAudioTableCellView.h"
#include "screens/ConvertAudioView.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/TaskTableView.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>

class tst_ConvertAudioScreen : public QObject
{
    Q_OBJECT

private:
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    // A reference into the engine's audio list; tests edit, reorder and insert tasks there
    // directly.
    QList<ZVTask> &tasks() { return engine().convertAudioTasks; }

    // Returns whether the view accepted the drop, so refusals can be asserted.
    bool drop(const QStringList &paths)
    {
        return zvtest::dropFiles(m_screen->convertAudioView(), paths);
    }

    // A tagged MP3 with a cover picture.
    QString taggedSong(const QString &name)
    {
        // The cover image is made once per test folder and reused by later songs. If FFmpeg cannot
        // make it, the empty string returned tells callers to fail their QVERIFY.
        const QString cover = m_dir->filePath("cover.png");
        if (!QFile::exists(cover)
            && !zvtest::runTool("ffmpeg",
                                {"-nostdin",
                                 "-loglevel",
                                 "error",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "testsrc=size=64x64",
                                 "-frames:v",
                                 "1",
                                 cover})
                        .ok())
            return {};
        // The second input is the picture, mapped as an attached cover beside the audio, with
        // artist and album tags set.
        return zvtest::makeAudio(m_dir->filePath(name),
                                 1,
                                 {"-i",
                                  cover,
                                  "-map",
                                  "0",
                                  "-map",
                                  "1",
                                  "-c:a",
                                  "libmp3lame",
                                  "-c:v",
                                  "mjpeg",
                                  "-disposition:v",
                                  "attached_pic",
                                  "-metadata",
                                  "artist=Someone",
                                  "-metadata",
                                  "album=Blue"});
    }

    // A source that takes a few seconds to convert, so that it can be caught while it runs.
    QString longSong()
    {
        return zvtest::makeAudio(m_dir->filePath("long.flac"), 400, {"-c:a", "flac"});
    }

    // Created in init and deleted in cleanup, so each test writes into an empty folder.
    QTemporaryDir *m_dir = nullptr;
    QString m_output;
    ConvertAudioViewController *m_screen = nullptr;
    zvtest::MainScreenStandIn m_main;
    // Shared with the screen through setFileChooser. Tests queue answers in it and read back the
    // requests it received.
    std::shared_ptr<zvtest::AnsweringChooser> m_chooser;
    // Recreated in init so each test's event list starts empty.
    std::unique_ptr<zvtest::UsageEventLog> m_usage;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_output = m_dir->filePath("out");
        QDir().mkpath(m_output);
        m_usage = std::make_unique<zvtest::UsageEventLog>(m_dir->filePath("events.jsonl"));
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(m_output);
        ZVSettings::setDefaultMaximumRunningAudioTasks(5);
        ZVSettings::setKeepTimestamp(false);
        ZVSettings::setDeleteConvertOriginalFile(false);
        tasks().clear();
        engine().convertVideoTasks.clear();
        engine().selectedConvertAudioTasks.clear();
        m_main = zvtest::MainScreenStandIn();
        m_main.runsQueue = true;
        m_screen = new ConvertAudioViewController;
        zvtest::showScreen(m_screen, m_main);
        m_chooser = std::make_shared<zvtest::AnsweringChooser>();
        m_screen->setFileChooser(m_chooser);
    }

    // FFmpeg sessions are ended before the screen goes. The event log is dropped before the folder
    // it writes into is deleted.
    void cleanup()
    {
        QVERIFY(zvtest::endAllSessions());
        QTest::qWait(20);
        delete m_screen;
        m_screen = nullptr;
        tasks().clear();
        engine().convertVideoTasks.clear();
        m_usage.reset();
        delete m_dir;
    }

    // A tag of megabytes (files in the wild carry them) is cut to what a row can show: the row
    // loads, lays out and resizes without walking the whole text.
    void anOversizedTagIsCutBeforeItReachesTheRow()
    {
        // Builds an artist tag of over 2 MiB from numbered ASCII words, far beyond what a row
        // shows.
        QByteArray artist;
        for (int i = 0; artist.size() < 2 * 1024 * 1024; ++i)
            artist += "Band" + QByteArray::number(i) + ' ';
        const QString metadata = m_dir->filePath("tags.txt");
        QFile tags(metadata);
        QVERIFY(tags.open(QIODevice::WriteOnly));
        // An FFmpeg metadata file; mapping it with -map_metadata 1 writes its tags into the MP3.
        tags.write(";FFMETADATA1\nartist=" + artist + "\nalbum=Blue\n");
        tags.close();
        const QString song
                = zvtest::makeAudio(m_dir->filePath("huge tag.mp3"),
                                    1,
                                    {"-i", metadata, "-map_metadata", "1", "-c:a", "libmp3lame"});
        QVERIFY(!song.isEmpty());
        // The file really holds the whole tag.
        const QJsonObject probed = zvtest::probe(song);
        QCOMPARE(probed.value("format")
                         .toObject()
                         .value("tags")
                         .toObject()
                         .value("artist")
                         .toString()
                         .size(),
                 artist.size());

        QVERIFY(drop({song}));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(tasks().size(), 1);
        const ZVMedia &media = tasks().at(0).media;
        QVERIFY(media.audio);
        // The artist is ASCII, so its first kTagTextLimit bytes are also its first kTagTextLimit
        // characters.
        const QString kept = QString::fromLatin1(artist.left(kTagTextLimit));
        QCOMPARE(media.audio->artist, kept);
        QCOMPARE(media.audio->albumName, QStringLiteral("Blue"));
        QCOMPARE(media.fullName, QStringLiteral("huge tag.mp3"));

        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);
        QVERIFY(row);
        ElidedLabel *label = row->artistAlbumLabel();
        // The row joins artist and album with " - ", and the tooltip carries the same cut text.
        const QString shown = kept + QStringLiteral(" - Blue");
        QCOMPARE(label->fullText(), shown);
        QCOMPARE(label->toolTip(), shown);
        QVERIFY(label->text().size() <= shown.size());
        // Each resize lets the label elide again; the full text stays the same and the shown text
        // is never longer.
        for (const QSize size : {QSize(400, 300), QSize(1600, 900), QSize(900, 600)}) {
            m_screen->window()->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(label->fullText(), shown);
            QVERIFY(label->text().size() <= shown.size());
        }
    }

    void droppedSongsBecomeRowsWithTagsAndArt()
    {
        const QString tagged = taggedSong("tagged song.mp3");
        const QString plain = zvtest::makeAudio(m_dir->filePath("plain.wav"));
        const QString clip = zvtest::makeVideo(m_dir->filePath("clip.mp4"));
        QVERIFY(!tagged.isEmpty() && !plain.isEmpty() && !clip.isEmpty());

        // The video mixed in with audio is left out without any message. The last file dropped,
        // plain.wav, ends at index 0.
        QVERIFY(drop({tagged, clip, plain}));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(tasks().size(), 2);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("plain.wav"));
        QCOMPARE(tasks().at(1).media.fullName, QStringLiteral("tagged song.mp3"));
        QCOMPARE(m_main.loading, (QList<bool>{true, false}));
        QVERIFY(m_screen->addFileView()->isHidden());
        QVERIFY(zvtest::hudTexts(m_screen->convertAudioView()).isEmpty());

        ConvertAudioTableCellView *row = m_screen->convertAudioRow(1);
        QVERIFY(row);
        // The name column drops the extension.
        QCOMPARE(row->audioName()->fullText(), QStringLiteral("tagged song"));
        QCOMPARE(row->artistAlbumLabel()->fullText(), QStringLiteral("Someone - Blue"));
        QCOMPARE(row->audioFormat()->text(), QStringLiteral("MP3"));
        QCOMPARE(row->convertedFormat()->text(), QStringLiteral("MP3"));
        QCOMPARE(row->convertedDuration()->text(), tasks().at(1).media.durationString);
        // One audio stream gives one entry in the track menu; the picture stream adds none.
        QCOMPARE(row->audioPopUpButton()->count(), 1);
        QVERIFY(row->playBtn()->isHidden());
        QVERIFY(row->previewBtn()->isHidden());
        // The cover: the test pattern scaled once to the size shown, not the fallback drawing.
        const QPixmap fallback
                = NamedImage::pixmap(QStringLiteral("audio_album"), row->albumImage()->size());
        // The cover is drawn at 90x90, and it differs from the fallback art drawn at the same
        // size.
        QCOMPARE(row->albumImage()->image().size(), QSize(90, 90));
        QVERIFY(row->albumImage()->image().toImage() != fallback.toImage());

        ConvertAudioTableCellView *plainRow = m_screen->convertAudioRow(0);
        QCOMPARE(plainRow->albumImage()->image().toImage(), fallback.toImage());
        // A file without tags still shows the separator between the artist and album placeholders.
        QVERIFY(plainRow->artistAlbumLabel()->fullText().contains(" - "));

        // Only videos: refused, and the user is told where they go.
        QVERIFY(!drop({clip}));
        QTest::qWait(20);
        QCOMPARE(zvtest::hudTexts(m_screen->convertAudioView()),
                 QStringList{qtTrId("HUDMsg.AddVideoToAudio")});
        QCOMPARE(tasks().size(), 2);
    }

    void twoOrMoreTracksSelectTheSecond()
    {
        // The sine input adds a second audio stream, so the file holds two tracks.
        const QString two = zvtest::makeAudio(m_dir->filePath("two.m4a"),
                                              1,
                                              {"-f",
                                               "lavfi",
                                               "-i",
                                               "sine=frequency=880:duration=1",
                                               "-map",
                                               "0",
                                               "-map",
                                               "1",
                                               "-c:a",
                                               "aac"});
        QVERIFY(!two.isEmpty());
        ZV_STEP(zvtest::loadFiles(m_screen, {two}));
        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);
        QCOMPARE(row->audioPopUpButton()->count(), 2);
        // With two or more tracks, the second is selected.
        QCOMPARE(row->audioPopUpButton()->currentIndex(), 1);
    }

    void loadingStopsAtBadInput_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("missing") << "gone.mp3";
        QTest::newRow("corrupt") << "corrupt.mp3";
    }

    void loadingStopsAtBadInput()
    {
        QFETCH(QString, bad);
        const QString first = zvtest::makeAudio(m_dir->filePath("first.mp3"));
        const QString third = zvtest::makeAudio(m_dir->filePath("third.mp3"));
        const QString badPath = m_dir->filePath(bad);
        // Each row puts the bad file between two good ones; only the first good file is loaded,
        // because loading stops at the bad one.
        const bool corrupt = bad.startsWith("corrupt");
        if (corrupt) {
            QFile file(badPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A corrupt file: 4096 bytes of one repeated value, which no decoder recognises.
            file.write(QByteArray(4096, '\x5a'));
        }
        ZV_STEP(zvtest::loadFiles(m_screen, {first, badPath, third}));
        QCOMPARE(tasks().size(), 1);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("first.mp3"));
        // The corrupt case names the file as given; the missing case names its full path.
        const QString shown = corrupt ? qtTrId("HUDMsg.LoadingFailed").arg(bad)
                                      : qtTrId("HUDMsg.FileNotFound").arg(badPath);
        // The end of the run leaves the failure message in place.
        QCOMPARE(zvtest::hudTexts(m_screen->convertAudioView()), QStringList{shown});
    }

    void protectedFilesAreLeftOut()
    {
        // A protected file dropped on its own is refused with the message and loads nothing.
        const QString locked = m_dir->filePath("locked.m4p");
        QFile file(locked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not playable here");
        file.close();
        QVERIFY(drop({locked}));
        QTRY_COMPARE(zvtest::hudTexts(m_screen->convertAudioView()),
                     QStringList{qtTrId("HUDMsg.Copyrighted")});
        QVERIFY(m_main.loading.isEmpty());
        QVERIFY(tasks().isEmpty());
        // The HUD is hidden so the next steps can show whether a new message appears.
        hideHUD(m_screen->convertAudioView());
        QTRY_VERIFY(zvtest::hudTexts(m_screen->convertAudioView()).isEmpty());

        bool someRefused = false;
        // Refusal by extension ignores case, so "locked.M4P" is removed; the flag reports that
        // something was refused.
        const QList<QUrl> kept = m_screen->convertAudioView()->removeRefusedFiles(
                zvtest::fileUrls({m_dir->filePath("locked.M4P"), m_dir->filePath("fine.mp3")}),
                &someRefused);
        QCOMPARE(kept, zvtest::fileUrls({m_dir->filePath("fine.mp3")}));
        QVERIFY(someRefused);

        // Nothing left but refused files: a message, and no loading run at all.
        m_screen->addFiles({}, true);
        QTest::qWait(20);
        QCOMPARE(zvtest::hudTexts(m_screen->convertAudioView()),
                 QStringList{qtTrId("HUDMsg.Copyrighted")});
        // An empty choice without refused files says nothing and loads nothing.
        hideHUD(m_screen->convertAudioView());
        // The chooser answers once with no files. The request it records still lists FLAC among
        // the allowed extensions.
        m_chooser->answers << QList<QUrl>{};
        QTest::mouseClick(m_screen->addConvertFileBtn(), Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY(m_chooser->requests.at(0).allowedExtensions.contains("flac"));
        QVERIFY(m_main.loading.isEmpty());
        QVERIFY(!m_screen->isLoading());
        QVERIFY(zvtest::hudTexts(m_screen->convertAudioView()).isEmpty());
    }

    void startAsksForAFolderOnlyWhenItCannotBeWritten()
    {
        // Nothing granted, no output folder set: the sources' own folder may be written.
        ZVBookMarkCacher::shared().setCurrentBookMarks({});
        ZVSettings::setDefaultTargetFolder(QString());
        zvtest::DecliningFolderChooser folders;
        ComUtil::setFolderChooser(&folders);
        // Restores the default folder chooser however the test ends.
        const auto restore = qScopeGuard([] { ComUtil::setFolderChooser(nullptr); });
        zvtest::loadFiles(m_screen,
                          {zvtest::makeAudio(m_dir->filePath("first.wav")),
                           zvtest::makeAudio(m_dir->filePath("second.wav"))});
        QCOMPARE(tasks().size(), 2);

        QTest::mouseClick(m_screen->convertAudioRow(0)->startBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Running);
        QVERIFY(folders.asked.isEmpty());
        // Starting recorded the sources' folder among the current bookmarks, without asking the
        // user.
        QVERIFY(ZVBookMarkCacher::shared().currentBookMarks().contains(m_dir->path()));

        // An output folder that is gone: the user is asked for another; declining starts nothing.
        ZVSettings::setDefaultTargetFolder(m_dir->filePath("gone"));
        QTest::mouseClick(m_screen->convertAudioRow(1)->startBtn(), Qt::LeftButton);
        QCOMPARE(folders.asked.size(), 1);
        QCOMPARE(folders.asked.first().startFolder, m_dir->filePath("gone"));
        QCOMPARE(folders.asked.first().message, QStringLiteral("Choose Another Output Folder"));
        // A declined choice leaves the task Ready, with nothing started.
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Ready);
    }

    void startConvertsToARealFile()
    {
        const QString source = taggedSong("song.mp3");
        // A fixed past modification time that the output must carry when timestamps are kept.
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
        QVERIFY(FileDates::setFileModificationDate(source, old));
        ZVSettings::setKeepTimestamp(true);
        ZVSettings::setDeleteConvertOriginalFile(true);
        // The OGG template looked up by its name and key is assigned after loading, then the table
        // is reloaded to show it.
        const std::optional<ZVTargetFormat> ogg = engine().findFormat("OGG", "0");
        QVERIFY(ogg);
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        tasks()[0].format = *ogg;
        m_screen->reloadTable();
        // The converted-file counter must grow by exactly one.
        const qint64 countBefore = ZVSettings::convertedFileAccount();
        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);

        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(tasks().at(0).taskCellIndex, 0);
        QVERIFY(!row->runningActionView()->isHidden());
        // The track menu is locked while the task runs and unlocked once it completes.
        QVERIFY(!row->audioPopUpButton()->isEnabled());
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));

        const ZVTask &done = tasks().at(0);
        QVERIFY(done.targetUrl);
        const QString output = done.targetUrl->toLocalFile();
        QCOMPARE(QFileInfo(output).absolutePath(), m_output);
        const QList<QJsonObject> streams = zvtest::streamsOfType(zvtest::probe(output), "audio");
        QCOMPARE(streams.size(), 1);
        // Vorbis is the codec inside the OGG output; there is a single audio stream.
        QCOMPARE(streams.at(0).value("codec_name").toString(), QStringLiteral("vorbis"));
        QCOMPARE(FileDates::fileModificationDate(output), old);
        QCOMPARE(ZVSettings::convertedFileAccount(), countBefore + 1);
        QCOMPARE(m_main.finished, 1);
        // The source went to the Trash now that its output is written.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(source), 30000);
        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Completed"));
        QVERIFY(!row->openFileStackView()->isHidden());
        QVERIFY(row->audioPopUpButton()->isEnabled());

        // Event names in logged order: action, format, template, result, success.
        QStringList names;
        for (const QJsonObject &event : m_usage->events())
            names << event.value("event").toString();
        QCOMPARE(names,
                 (QStringList{"Convert_Action",
                              "Convert_Audio_Format",
                              "Convert_Audio_Template",
                              "Convert_Audio_Result",
                              "Convert_Audio_Succeed"}));
        // The first event's action property and the second event's target format are checked as
        // well.
        QCOMPARE(m_usage->events().at(0).value("properties").toObject().value("action").toString(),
                 QStringLiteral("convertAudio"));
        QCOMPARE(m_usage->events()
                         .at(1)
                         .value("properties")
                         .toObject()
                         .value("targetFormat")
                         .toString(),
                 QStringLiteral("ogg"));
    }

    // One song added twice and started at once: each task writes its own file, and the song goes
    // to the Trash only with the second.
    void oneSongAddedTwiceWritesTwoFiles()
    {
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString source = zvtest::makeAudio(m_dir->filePath("twice.wav"));
        QVERIFY(!source.isEmpty());
        // The same path loaded twice gives two tasks; both start before either ends.
        ZV_STEP(zvtest::loadFiles(m_screen, {source, source}));
        QCOMPARE(tasks().size(), 2);
        QTest::mouseClick(m_screen->convertAudioRow(0)->startBtn(), Qt::LeftButton);
        QTest::mouseClick(m_screen->convertAudioRow(1)->startBtn(), Qt::LeftButton);
        // Both sessions must be over, shown by -1, before the outputs are compared.
        QVERIFY(QTest::qWaitFor(
                [this] {
                    return tasks().at(0).ffmpegSessionId == -1
                           && tasks().at(1).ffmpegSessionId == -1;
                },
                60000));
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Completed);
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Completed);
        QVERIFY(tasks().at(0).targetUrl && tasks().at(1).targetUrl);
        // Each task writes a distinct file, though both have the same name and folder.
        QVERIFY(*tasks().at(0).targetUrl != *tasks().at(1).targetUrl);
        for (const ZVTask &task : tasks())
            QVERIFY(zvtest::probeDuration(task.targetUrl->toLocalFile()) > 0.5);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(source), 30000);
    }

    // A song cut short while it is converted (a sync client rewriting it) ends early without an
    // error: what FFmpeg read falls short of the length the song was loaded with, so it stays.
    void aSourceCutShortDuringTheRunStays()
    {
        ZVSettings::setDeleteConvertOriginalFile(true);
        // A four-second WAV; its loaded duration must be over 3.5 s so the shortened read can be
        // detected.
        const QString source = zvtest::makeAudio(m_dir->filePath("syncing.wav"), 4);
        QVERIFY(!source.isEmpty());
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        QVERIFY(tasks().at(0).media.duration > 3.5);

        // Cut on a sample boundary, so that FFmpeg meets no broken sample and reports no error.
        const qint64 cut = QFileInfo(source).size() * 35 / 100 / 2 * 2;
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        // A shell script stands in for FFmpeg. It truncates the source to the cut size and then
        // runs the real FFmpeg with the same arguments.
        runner->setFFmpegPath(zvtest::writeStandIn(m_dir->path(),
                                                   QStringLiteral("ffmpeg-cutting"),
                                                   "truncate -s " + QByteArray::number(cut) + ' '
                                                           + zvtest::shellWord(source)
                                                           + "\nexec ffmpeg \"$@\"\n"));
        engine().setFFmpegRunner(runner);
        // Puts a plain process runner back however the test ends.
        const auto restore = qScopeGuard(
                [this] { engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>()); });

        QTest::mouseClick(m_screen->convertAudioRow(0)->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));
        QVERIFY(zvtest::probeDuration(tasks().at(0).targetUrl->toLocalFile()) > 0.5);
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->convertAudioView())
                                         .contains(qtTrId("HUDMsg.SourceKept.NotReadWhole")),
                                 10000);
        // The source is still there at the cut size, so it was never sent to the Trash.
        QCOMPARE(QFileInfo(source).size(), cut);
    }

    // A source may read to its end and still not be held whole by the output: FFmpeg skipped a
    // damaged stretch in its middle, or it states no length to compare with. It stays, and the
    // output is kept.
    void aSourceNotKnownToBeReadWholeStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<bool>("damaged");
        // The damaged case has its middle overwritten after encoding; the streamed case is written
        // as not seekable.
        QTest::newRow("damaged in its middle")
                << "damaged.mp3" << QStringList{"-b:a", "64k"} << true;
        // As a FLAC written to a pipe: its header never learns how many samples follow.
        QTest::newRow("length unknown")
                << "streamed.flac" << QStringList{"-seekable", "0"} << false;
    }

    // Each row proves first, with FFmpeg directly, which rule must keep the source. It then
    // converts with deletion on and checks that the source remains while the output is kept.
    void aSourceNotKnownToBeReadWholeStays()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encoding);
        QFETCH(bool, damaged);
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString source = zvtest::makeAudio(m_dir->filePath(name), 4, encoding);
        QVERIFY(!source.isEmpty());
        if (damaged) {
            QFile file(source);
            // Overwrites 400 bytes at the file's midpoint with one repeated value.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(file.size() / 2));
            QVERIFY(file.write(QByteArray(400, 0x55)) == 400);
        }
        // Only one rule keeps each source: FFmpeg reads both to their ends, and logs errors for
        // the damaged one alone.
        const zvtest::ToolResult read = zvtest::runTool("ffmpeg",
                                                        {"-nostdin",
                                                         "-loglevel",
                                                         "error",
                                                         "-progress",
                                                         "pipe:1",
                                                         "-i",
                                                         source,
                                                         "-f",
                                                         "null",
                                                         "-"});
        QVERIFY(read.ok());
        // The progress parser turns FFmpeg's progress output into times in milliseconds; the last
        // one is how far the read got.
        const QList<qint64> readMs = FFmpegProgressParser().feed(read.standardOutput);
        QVERIFY(!readMs.isEmpty());
        QCOMPARE(!read.standardError.isEmpty(), damaged);
        const double probedSeconds = zvtest::probeDuration(source);
        // A damaged file reads to roughly its full probed length. A streamed FLAC has no length at
        // all, which the probe reports as -1.
        if (damaged)
            QVERIFY(ZVOutputCheck::durationIsClose(double(readMs.last()) / 1000, probedSeconds));
        else
            QCOMPARE(probedSeconds, -1.0);

        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        // Only the damaged file has a loaded duration, so only it can be compared against what
        // FFmpeg read.
        QCOMPARE(tasks().at(0).media.duration > 0, damaged);
        QTest::mouseClick(m_screen->convertAudioRow(0)->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));
        QVERIFY(tasks().at(0).targetUrl);
        QVERIFY(zvtest::probeDuration(tasks().at(0).targetUrl->toLocalFile()) > 3.5);
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->convertAudioView())
                                         .contains(qtTrId("HUDMsg.SourceKept.NotReadWhole")),
                                 10000);
        // A Trash step started all the same would have ended by now.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(QFile::exists(source));
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Completed);
        QVERIFY(QFile::exists(tasks().at(0).targetUrl->toLocalFile()));
    }

    void audioPoolQueuesAndIgnoresVideoTasks()
    {
        // One place per pool. The running video task is in the video list, so it takes no audio
        // place.
        ZVSettings::setDefaultMaximumRunningAudioTasks(1);
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        // A running video task belongs to the other pool.
        ZVTask video;
        video.id = QStringLiteral("video");
        video.status = ZVTaskStatus::Running;
        engine().convertVideoTasks << video;
        ZV_STEP(zvtest::loadFiles(m_screen,
                                  {zvtest::makeAudio(m_dir->filePath("one.mp3")),
                                   zvtest::makeAudio(m_dir->filePath("two.mp3")),
                                   zvtest::makeAudio(m_dir->filePath("three.mp3"))}));
        for (qsizetype index = 0; index < 3; ++index)
            QTest::mouseClick(m_screen->convertAudioRow(index)->startBtn(), Qt::LeftButton);
        // Three starts with a single place: the first runs and the other two wait.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Waiting);
        QCOMPARE(tasks().at(2).status, ZVTaskStatus::Waiting);
        QCOMPARE(m_screen->convertAudioRow(1)->statusLabel()->text(),
                 qtTrId("Task.Action.Waiting"));
        QVERIFY(!m_screen->convertAudioRow(1)->cancelWaitingStackView()->isHidden());

        QVERIFY(QTest::qWaitFor(
                [this] {
                    return std::all_of(tasks().cbegin(), tasks().cend(), [](const ZVTask &task) {
                        return task.status == ZVTaskStatus::Completed;
                    });
                },
                120000));
        QCOMPARE(m_main.mostRunning, 1);
        for (const ZVTask &task : tasks())
            QVERIFY(zvtest::probeDuration(task.targetUrl->toLocalFile()) > 0.5);
    }

    void cancelIsNoFailureAndLetsTheNextStart()
    {
        ZVSettings::setDefaultMaximumRunningAudioTasks(1);
        // The 400-second FLAC stays running long enough to be cancelled.
        const QString source = longSong();
        QVERIFY(!source.isEmpty());
        // Loaded in this order, the long song is row 0 and next.mp3 is row 1.
        ZV_STEP(zvtest::loadFiles(m_screen,
                                  {zvtest::makeAudio(m_dir->filePath("next.mp3")), source}));
        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        QTest::mouseClick(m_screen->convertAudioRow(1)->startBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Waiting);
        // Read before the cancel, which clears the task's target.
        const QString output = tasks().at(0).targetUrl->toLocalFile();
        QVERIFY(QTest::qWaitFor([&] { return row->progressView()->progressValue() > 0; }, 60000));
        QVERIFY(QFile::exists(output));

        QTest::mouseClick(row->cancelBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(0).ffmpegSessionId, -1);
        QVERIFY(!tasks().at(0).targetUrl);
        QVERIFY(!row->startActionView()->isHidden());
        QVERIFY(row->startBtn()->isEnabled());
        // The queue rule started the waiting task.
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Running);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(1).status == ZVTaskStatus::Completed; },
                                60000));
        // The partial output of the cancelled run has been removed by the time the next task
        // completes.
        QVERIFY(!QFile::exists(output));
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QVERIFY(!zvtest::hudTexts(m_screen->convertAudioView())
                         .contains(qtTrId("HUDMsg.ConvertFailed")));
        for (const QJsonObject &event : m_usage->events())
            QVERIFY(event.value("event").toString() != QStringLiteral("Convert_Audio_Failed"));
    }

    void failedSessionIsReported()
    {
        // Removed after loading, so the failure comes from the run.
        const QString source = zvtest::makeAudio(m_dir->filePath("vanishing.mp3"));
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        QVERIFY(QFile::remove(source)); // the source vanished after it was added
        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Failed; },
                                60000));
        QTest::qWait(20);
        QCOMPARE(zvtest::hudTexts(m_screen->convertAudioView()),
                 QStringList{qtTrId("HUDMsg.ConvertFailed")});
        QVERIFY(!tasks().at(0).targetUrl);
        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Failed"));
        QCOMPARE(m_main.finished, 1);
        const QJsonObject failed = m_usage->events().last();
        QCOMPARE(failed.value("event").toString(), QStringLiteral("Convert_Audio_Failed"));
        // The failure event gives source and target as container and codec pairs.
        QCOMPARE(failed.value("properties").toObject().value("format").toString(),
                 QStringLiteral("MP3:MP3 -> mp3:MP3"));
    }

    // The question before deleting a running task is answered after the list changed.
    void confirmedDeleteFindsItsTaskById_data()
    {
        QTest::addColumn<bool>("finishedMeanwhile");
        QTest::newRow("still running") << false;
        QTest::newRow("finished meanwhile") << true;
    }

    void confirmedDeleteFindsItsTaskById()
    {
        QFETCH(bool, finishedMeanwhile);
        const QString output = m_dir->filePath("out/partial.mp3");
        // The shared helper starts a task that writes to this partial output, changes the list,
        // and then answers the delete question. The rows vary whether the task finished in the
        // meantime.
        ZV_STEP(zvtest::deleteRunningTaskAfterListChange(
                m_screen, output, finishedMeanwhile, m_main.finished));
    }

    void estimatedSize_data()
    {
        QTest::addColumn<std::optional<ZVAudioBitRate>>("rate");
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("expected");
        // 128 kbps for 60 s is 128,000 × 60 / 8 = 960,000 bytes; 320 kbps for 1 s is 320,000 / 8 =
        // 40,000.
        QTest::newRow("128k, a minute") << std::optional(ZVAudioBitRate::BitRate128) << 60.0f
                                        << QStringLiteral("~") + ZVMedia::byteCountText(960000);
        QTest::newRow("320k, a second") << std::optional(ZVAudioBitRate::BitRate320) << 1.0f
                                        << QStringLiteral("~") + ZVMedia::byteCountText(40000);
        QTest::newRow("automatic") << std::optional(ZVAudioBitRate::BitRateAuto) << 60.0f
                                   << qtTrId("Format.Property.Auto");
        // A zero or infinite length, or a missing bit rate, gives the bare tilde; only the
        // automatic rate shows Auto.
        QTest::newRow("no length")
                << std::optional(ZVAudioBitRate::BitRate128) << 0.0f << QStringLiteral("~");
        QTest::newRow("no bit rate")
                << std::optional<ZVAudioBitRate>() << 60.0f << QStringLiteral("~");
        QTest::newRow("endless") << std::optional(ZVAudioBitRate::BitRate64)
                                 << std::numeric_limits<float>::infinity() << QStringLiteral("~");
    }

    void estimatedSize()
    {
        QFETCH(std::optional<ZVAudioBitRate>, rate);
        QFETCH(float, seconds);
        QFETCH(QString, expected);
        ZVTargetFormat format;
        format.audioBitRate = rate;
        // A static call, so the estimate is tested without any screen or task.
        QCOMPARE(ConvertAudioTableCellView::convertedSizeText(format, seconds), expected);
    }

    void formatButtonsOpenThePickerAndTheAudioEditor()
    {
        ZV_STEP(zvtest::loadFiles(m_screen, {zvtest::makeAudio(m_dir->filePath("pick.mp3"))}));
        ConvertAudioTableCellView *row = m_screen->convertAudioRow(0);
        // With the format type cleared, the picker opens on the audio format list.
        tasks()[0].format.type.reset();
        QTest::mouseClick(row->formatBtn(), Qt::LeftButton);
        QVERIFY(row->selectFormatVC() && row->selectFormatVC()->isShown());
        QCOMPARE(row->selectFormatVC()->mediaType(), ZVMediaType::Audio);
        QCOMPARE(row->selectFormatVC()->currentSelectedFormatType(), ZVFormatType::AudioFormat);
        row->selectFormatVC()->removeFromSuperview();

        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        QVERIFY(row->editFormatVC() && row->editFormatVC()->isShown());
        // This editor was opened from the audio screen, not from a video.
        QVERIFY(!row->editFormatVC()->fromVideo());
        row->editFormatVC()->removeFromSuperview();

        // The edit comes back for the task it was opened for, even after a newcomer on top.
        const QString id = tasks().at(0).id;
        tasks()[0].status = ZVTaskStatus::Completed;
        ZVTask newcomer = tasks().at(0);
        newcomer.id = QStringLiteral("newcomer");
        tasks().insert(0, newcomer);
        // The edited format is built from the original task's format, which is now at index 1.
        ZVTargetFormat flac = tasks().at(1).format;
        flac.audioFormat = QStringLiteral("flac");
        // The edit arrives as a notification. The screen must match it to the task the editor was
        // opened for, not to whatever row 0 now holds.
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::AudioFormatEdited,
                                                   QVariant::fromValue(flac));
        QCOMPARE(tasks().at(1).id, id);
        QCOMPARE(tasks().at(1).format.audioFormat, QStringLiteral("flac"));
        // The edit returns the completed task to Ready, while the newcomer keeps MP3 and row 1 now
        // shows FLAC.
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(0).format.audioFormat, QStringLiteral("mp3"));
        QCOMPARE(m_screen->convertAudioRow(1)->convertedFormat()->text(), QStringLiteral("FLAC"));
    }
};

ZV_TEST_MAIN(tst_ConvertAudioScreen)
#include "tst_ConvertAudioScreen.moc"
