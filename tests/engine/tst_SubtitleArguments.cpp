/*
 * Checks how subtitle choices become FFmpeg arguments, and how external subtitle files are
 * prepared before they are burned in. The pure cases cover the container-to-codec table, turning a
 * menu position into a ZVSubtitleSelection, the argument list for copying or burning, escaping a
 * path inside a filter, merging the subtitle filter into the video filter, and mapping a detected
 * charset to a charenc name. prepareExternalSubtitle cases write real files, some recoded by the
 * iconv program, then check the temporary copy and the reported charset. The burn cases run the
 * real ffmpeg on a black clip, then count bright pixels in its middle frame to confirm text was
 * drawn.
 */
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "engine/ZVStreamArguments.h"
#include "engine/ZVSubtitleArguments.h"
#include "engine/ZVSubtitleFiles.h"
#include "platform/AppTempFolder.h"
#include "platform/CharsetDetector.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using Kind = ZVSubtitleSelection::Kind;

QStringList words(const QString &text)
{
    // Drops empty parts, so an empty expectation equals an empty list.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One event shown during the first second, with a UTF-8 line of text. The burn cases draw it on
// black.
const QByteArray kSrtUtf8 = "1\n00:00:00,000 --> 00:00:01,000\n"
                            "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 WWWW\n\n";

// Subtitle events far past the first seconds, more than the charset detection reads.
QByteArray asciiFiller()
{
    // Keeps adding events until the text is longer than the detector's sample, so anything
    // appended after it lies outside the sample. The events are timed at ten minutes, so they
    // never show in the one-second clips.
    QByteArray text;
    for (int n = 1; text.size() <= CharsetDetector::sampleBytes; ++n)
        text += QByteArray::number(n) + "\n00:10:00,000 --> 00:10:01,000\nLine number "
                + QByteArray::number(n) + " of the filler\n\n";
    return text;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failing QVERIFY or QCOMPARE here returns only from this helper, so callers wrap the call
    // in ZV_STEP.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Text in a legacy character set, recoded by the system's iconv program.
QByteArray recoded(const QString &utf8Text, const QString &charset)
{
    // The directory and its input file are removed on return, after iconv's output has been read.
    // If the file cannot be opened, the result is empty.
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(utf8Text.toUtf8());
    file.close();
    return zvtest::runTool("iconv", {"-f", "UTF-8", "-t", charset, path}).standardOutput;
}

// Pixels brighter than mid-grey in the middle frame of a clip made from a black picture.
int brightPixels(const QString &clip)
{
    // Seeks half a second into the one-second clip. It writes one grey byte per pixel to standard
    // output.
    const auto frame = zvtest::runTool("ffmpeg",
                                       {"-nostdin",
                                        "-loglevel",
                                        "error",
                                        "-ss",
                                        "0.5",
                                        "-i",
                                        clip,
                                        "-frames:v",
                                        "1",
                                        "-pix_fmt",
                                        "gray",
                                        "-f",
                                        "rawvideo",
                                        "-"});
    int count = 0;
    // Counts the bytes above 128, the pixels brighter than mid-grey; a black frame gives 0.
    for (const char byte : frame.standardOutput)
        count += uchar(byte) > 128;
    return count;
}

} // namespace

// Registration lets these types travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(ZVSubtitleSelection)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_SubtitleArguments : public QObject
{
    Q_OBJECT
private slots:
    void subtitleCodec()
    {
        // Container names are matched ignoring case. MKV copies as srt, while mp4 and mov use
        // mov_text.
        QCOMPARE(ZVSubtitleArguments::subtitleCodec("MKV"), std::optional<QString>("srt"));
        QCOMPARE(ZVSubtitleArguments::subtitleCodec("mp4"), std::optional<QString>("mov_text"));
        QCOMPARE(ZVSubtitleArguments::subtitleCodec("Mov"), std::optional<QString>("mov_text"));
        // Containers without an entry, and the empty name, give no subtitle codec.
        QCOMPARE(ZVSubtitleArguments::subtitleCodec("avi"), std::nullopt);
        QCOMPARE(ZVSubtitleArguments::subtitleCodec(""), std::nullopt);
    }

    void decodeSelection_data()
    {
        // Count of text streams inside the source, listed after the optional bitmap stream.
        QTest::addColumn<int>("internalText"); // text streams
        QTest::addColumn<bool>("bitmapFirst"); // a bitmap stream in front of them
        QTest::addColumn<int>("externals");
        QTest::addColumn<int>("selected");
        QTest::addColumn<ZVSubtitleSelection>("expected");
        // The stream number k counts every internal entry, the leading bitmap one included.
        const auto internal = [](int k, bool bitmap) {
            return ZVSubtitleSelection{Kind::Internal, k, bitmap, {}};
        };
        const auto external = [](int i) {
            return ZVSubtitleSelection{Kind::External, -1, false, QString("/subs/%1.srt").arg(i)};
        };
        // A default-constructed selection means no subtitle.
        const ZVSubtitleSelection none;
        const ZVSubtitleSelection all{Kind::AllInternal, -1, false, {}};
        // Text streams only: all, none, separator, two streams, two files.
        QTest::newRow("text: all") << 2 << false << 2 << 0 << all;
        QTest::newRow("text: none") << 2 << false << 2 << 1 << none;
        QTest::newRow("text: separator") << 2 << false << 2 << 2 << none;
        QTest::newRow("text: first stream") << 2 << false << 2 << 3 << internal(0, false);
        QTest::newRow("text: second stream") << 2 << false << 2 << 4 << internal(1, false);
        QTest::newRow("text: first file") << 2 << false << 2 << 5 << external(0);
        QTest::newRow("text: second file") << 2 << false << 2 << 6 << external(1);
        QTest::newRow("text: past the files") << 2 << false << 2 << 7 << none;
        QTest::newRow("text: negative") << 2 << false << 2 << -1 << none;
        // A bitmap stream first: no "all" entry, so 0 is none.
        QTest::newRow("bitmap: 0 is none") << 1 << true << 1 << 0 << none;
        QTest::newRow("bitmap: bitmap stream") << 1 << true << 1 << 2 << internal(0, true);
        QTest::newRow("bitmap: text stream") << 1 << true << 1 << 3 << internal(1, false);
        QTest::newRow("bitmap: file") << 1 << true << 1 << 4 << external(0);
        // No streams: none, separator, then the files.
        QTest::newRow("no streams: 0") << 0 << false << 1 << 0 << none;
        QTest::newRow("no streams: file") << 0 << false << 1 << 2 << external(0);
        QTest::newRow("no streams: past the file") << 0 << false << 1 << 3 << none;
    }
    void decodeSelection()
    {
        QFETCH(int, internalText);
        QFETCH(bool, bitmapFirst);
        QFETCH(int, externals);
        QFETCH(int, selected);
        QFETCH(ZVSubtitleSelection, expected);
        // Builds the choice in the same order the menu lists it: the bitmap stream, then the text
        // streams, then the files.
        ZVSubtitleChoice choice;
        if (bitmapFirst)
            choice.internalSubs.append(ZVSubtitleEntry{true, {}});
        for (int i = 0; i < internalText; ++i)
            choice.internalSubs.append(ZVSubtitleEntry{false, {}});
        for (int i = 0; i < externals; ++i)
            choice.externalSubs.append(ZVSubtitleEntry{false, QString("/subs/%1.srt").arg(i)});
        choice.hasBitmapSub = bitmapFirst;
        choice.selectedSubtitleTrack = selected;
        QCOMPARE(ZVSubtitleArguments::decodeSelection(choice), expected);
        // An absent choice always decodes to no subtitle.
        QCOMPARE(ZVSubtitleArguments::decodeSelection(std::nullopt), ZVSubtitleSelection());
    }

    void subtitleArguments_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("noInternal");
        QTest::addColumn<std::optional<QString>>("external");
        QTest::addColumn<std::optional<QString>>("charset");
        QTest::addColumn<QStringList>("expected");
        const std::optional<QString> no;
        // Index -1 with no file copies every subtitle stream. The optional "0:s?" keeps inputs
        // without subtitles working.
        QTest::newRow("all in mp4") << "mov_text" << false << -1 << false << no << no
                                    << words("-map 0:s? -c:s mov_text");
        QTest::newRow("all in mkv")
                << "srt" << false << -1 << false << no << no << words("-map 0:s? -c:s srt");
        // No internal stream wanted and no file gives an empty list.
        QTest::newRow("none") << "srt" << false << -1 << true << no << no << QStringList();
        // A bitmap stream cannot go through the subtitles filter, so it is overlaid on the first
        // video stream with -filter_complex.
        QTest::newRow("second bitmap") << "srt" << true << 1 << false << no << no
                                       << QStringList{"-filter_complex", "[0:v:0][0:s:1]overlay"};
        // A text stream of the source is burned in with the subtitles filter reading the input
        // path itself, si picking the stream.
        QTest::newRow("text stream") << "srt" << false << 2 << false << no << no
                                     << QStringList{"-vf",
                                                    "subtitles=/in/a.mkv:si=2:force_style="
                                                    "'FontSize=22'"};
        // An external file is burned in with the charset added as charenc.
        QTest::newRow("file with charset")
                << "mov_text" << false << -1 << false << std::optional<QString>("/t/s.srt")
                << std::optional<QString>("Windows-1251")
                << QStringList{"-vf",
                               "subtitles=/t/s.srt:force_style='FontSize=22':charenc=Windows-1251"};
        // A file is used even when an index is set and internal subtitles are off.
        QTest::newRow("file without charset")
                << "mov_text" << false << 1 << true << std::optional<QString>("/t/s.srt") << no
                << QStringList{"-vf", "subtitles=/t/s.srt:force_style='FontSize=22'"};
        // A charset containing a colon could add filter options, so it is left out entirely.
        QTest::newRow("charset that is not a plain name is dropped")
                << "srt" << false << -1 << false << std::optional<QString>("/t/s.srt")
                << std::optional<QString>("UTF-8:si=9")
                << QStringList{"-vf", "subtitles=/t/s.srt:force_style='FontSize=22'"};
    }
    void subtitleArguments()
    {
        QFETCH(QString, codec);
        QFETCH(bool, bitmap);
        QFETCH(int, index);
        QFETCH(bool, noInternal);
        QFETCH(std::optional<QString>, external);
        QFETCH(std::optional<QString>, charset);
        QFETCH(QStringList, expected);
        QCOMPARE(ZVSubtitleArguments::subtitleArguments(
                         codec, "/in/a.mkv", bitmap, index, noInternal, external, charset),
                 expected);
    }

    void escapeFilterPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/in/a.srt"
                               << "/in/a.srt";
        // A colon needs two levels of escaping, once inside the filter option value and once for
        // the filter graph, so one backslash becomes two.
        QTest::newRow("colon") << "/in/a:b.srt"
                               << R"(/in/a\\:b.srt)";
        // The quote needs three backslashes. Written inside the raw string, the expected text
        // therefore reads as three backslashes and a quote.
        QTest::newRow("quote") << "/in/it's.srt"
                               << R"(/in/it\\\'s.srt)";
        // A backslash is escaped at both levels, so one becomes four.
        QTest::newRow("backslash") << R"(/in/a\b.srt)"
                                   << R"(/in/a\\\\b.srt)";
        // Brackets, comma and semicolon matter only to the graph parser, so they get a single
        // backslash.
        QTest::newRow("graph characters") << "/in/[a],b;c.srt"
                                          << R"(/in/\[a\]\,b\;c.srt)";
        // The blank and the equals sign are escaped at the option level as well.
        QTest::newRow("blank and equals") << "/in/a b=c.srt"
                                          << R"(/in/a\\\ b\\=c.srt)";
    }
    void escapeFilterPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(ZVSubtitleArguments::escapeFilterPath(path), expected);
    }

    // One picture filter per output: the subtitle heads the scale-and-pad chain.
    void joinPictureFilters()
    {
        const QString chain = ZVStreamArguments::scaleAndPadFilter(640, 360);
        const QStringList video{"-map", "0:v:0", "-c:v", "libx264", "-vf", chain, "-r", "30"};

        // A plain -vf on both sides: the subtitle filter goes in front of the chain, joined by a
        // comma, and the subtitle list is emptied.
        QStringList v = video;
        QStringList s{"-vf", "subtitles=/t/a.srt"};
        ZVSubtitleArguments::joinPictureFilters(v, s);
        QCOMPARE(v,
                 (QStringList{"-map",
                              "0:v:0",
                              "-c:v",
                              "libx264",
                              "-vf",
                              "subtitles=/t/a.srt," + chain,
                              "-r",
                              "30"}));
        QVERIFY(s.isEmpty());

        v = video;
        // With -filter_complex, the video's -vf pair is removed and its chain is appended to the
        // overlay graph, which stays in the subtitle list.
        s = QStringList{"-filter_complex", "[0:v:0][0:s:1]overlay"};
        ZVSubtitleArguments::joinPictureFilters(v, s);
        QCOMPARE(v, (QStringList{"-map", "0:v:0", "-c:v", "libx264", "-r", "30"}));
        QCOMPARE(s, (QStringList{"-filter_complex", "[0:v:0][0:s:1]overlay," + chain}));

        // Nothing to join: stream copies, or a video without a filter.
        v = video;
        s = words("-map 0:s? -c:s srt");
        ZVSubtitleArguments::joinPictureFilters(v, s);
        QCOMPARE(v, video);
        QCOMPARE(s, words("-map 0:s? -c:s srt"));
        // A video list without -vf gets nothing, and the subtitle filter stays where it was.
        v = words("-map 0:v:0 -s 640*360");
        s = QStringList{"-vf", "subtitles=/t/a.srt"};
        ZVSubtitleArguments::joinPictureFilters(v, s);
        QCOMPARE(v, words("-map 0:v:0 -s 640*360"));
        QCOMPARE(s, (QStringList{"-vf", "subtitles=/t/a.srt"}));
    }

    void filterCharset_data()
    {
        QTest::addColumn<QString>("detected");
        QTest::addColumn<std::optional<QString>>("expected");
        // Each row pairs a detected charset name with the charenc value expected, or with none.
        const auto is = [](const char *name) { return std::optional<QString>(name); };
        QTest::newRow("utf-8") << "UTF-8" << is("UTF-8");
        // Names are matched ignoring case and written in the table's own spelling.
        QTest::newRow("case ignored") << "WINDOWS-1251" << is("Windows-1251");
        QTest::newRow("shift_jis") << "SHIFT_JIS" << is("Shift_JIS");
        // GB2312 is widened to GB18030, which contains it.
        QTest::newRow("gb2312") << "gb2312" << is("GB18030");
        QTest::newRow("ascii") << "ASCII" << is("ASCII");
        QTest::newRow("UHC is CP949") << "UHC" << is("CP949");
        // Latin-1 is read as Windows-1252, its superset.
        QTest::newRow("latin-1 is windows-1252") << "ISO-8859-1" << is("Windows-1252");
        // Names outside the table pass through unchanged when iconv accepts them.
        QTest::newRow("outside the table, iconv knows it") << "WINDOWS-1254" << is("WINDOWS-1254");
        // A name nobody knows falls back to UTF-8.
        QTest::newRow("unknown to everyone") << "X-NO-SUCH-SET" << is("UTF-8");
        // A colon would break the filter option, so no charset is given.
        QTest::newRow("not a plain name") << "ISO_8859-1:1987" << std::optional<QString>();
        QTest::newRow("iconv cannot read it") << "HZ-GB-2312" << std::optional<QString>();
        // UTF-16 and UTF-32 files are recoded to UTF-8 in the copy, so no charenc is needed.
        QTest::newRow("utf-16 is recoded instead") << "UTF-16" << std::optional<QString>();
        QTest::newRow("utf-32le is recoded instead") << "UTF-32LE" << std::optional<QString>();
        QTest::newRow("nothing detected") << "" << std::optional<QString>();
    }
    void filterCharset()
    {
        QFETCH(QString, detected);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ZVSubtitleFiles::filterCharset(detected), expected);
    }

    void prepareExternalSubtitle_data()
    {
        const QString cyrillic = QString::fromUtf8(
                "1\n00:00:00,000 --> 00:00:01,000\nПривет, как дела? Это проверка кодировки.\n\n"
                "2\n00:00:01,000 --> 00:00:02,000\nСъешь же ещё этих мягких французских булок.\n");
        const QString japanese = QString::fromUtf8(
                "1\n00:00:00,000 --> "
                "00:00:01,000\nこんにちは、字幕の文字コードを確認しています。\n\n"
                "2\n00:00:01,000 --> 00:00:02,000\n今日はいい天気ですね。明日も晴れるでしょう。\n");
        const QString korean = QString::fromUtf8(
                "1\n00:00:00,000 --> 00:00:01,000\n안녕하세요, 자막 인코딩을 확인하고 있습니다.\n\n"
                "2\n00:00:01,000 --> 00:00:02,000\n오늘 날씨가 정말 좋네요. 내일도 맑을 거예요.\n");

        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("charset");
        QTest::addColumn<QByteArray>("copyBytes"); // empty: the copy equals the original
        const auto is = [](const char *name) { return std::optional<QString>(name); };
        // With a UTF-8 byte-order mark, the copy keeps the original bytes, mark included.
        QTest::newRow("utf-8 with mark")
                << "\xEF\xBB\xBF" + cyrillic.toUtf8() << is("UTF-8") << QByteArray();
        // Both UTF-16 forms are recoded to UTF-8 without a mark, and no charset is reported.
        QTest::newRow("utf-16le with mark")
                << recoded(cyrillic, "UTF-16") << std::optional<QString>() << cyrillic.toUtf8();
        QTest::newRow("utf-16le without mark")
                << recoded(cyrillic, "UTF-16LE") << std::optional<QString>() << cyrillic.toUtf8();
        QTest::newRow("windows-1251")
                << recoded(cyrillic, "WINDOWS-1251") << is("Windows-1251") << QByteArray();
        QTest::newRow("shift_jis")
                << recoded(japanese, "SHIFT_JIS") << is("Shift_JIS") << QByteArray();
        // EUC-KR is reported as CP949, which contains it.
        QTest::newRow("euc-kr") << recoded(korean, "EUC-KR") << is("CP949") << QByteArray();
        QTest::newRow("ascii") << QByteArray("1\n00:00:00,000 --> 00:00:01,000\nHello there.\n")
                               << is("ASCII") << QByteArray();
        // A few bytes that UTF-8 cannot decode become replacement characters in the copy.
        QByteArray damaged = cyrillic.toUtf8();
        // Inserted just before the blank line ahead of the second event.
        damaged.insert(damaged.indexOf("\n\n2"), "\xFF\xC3");
        // The expected copy is what Qt's UTF-8 decoder makes of the damaged bytes.
        QTest::newRow("utf-8 with undecodable bytes")
                << damaged << is("UTF-8") << QString::fromUtf8(damaged).toUtf8();
        // Detection reads only a sample: text past it is read as UTF-8, not as the sample's ASCII.
        const QByteArray longAscii = asciiFiller() + "Caf\xC3\xA9\n";
        // Although the sample is pure ASCII, UTF-8 is reported and the copy keeps the original
        // bytes.
        QTest::newRow("ascii sample, utf-8 further on") << longAscii << is("UTF-8") << QByteArray();
        // An empty file is still copied, with no charset.
        QTest::newRow("empty") << QByteArray() << std::optional<QString>() << QByteArray();
    }
    void prepareExternalSubtitle()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, charset);
        QFETCH(QByteArray, copyBytes);
        QTemporaryDir dir;
        const QString original = dir.filePath("film.en.srt");
        ZV_STEP(writeFile(original, bytes));

        const ZVPreparedSubtitle prepared = ZVSubtitleFiles::prepareExternalSubtitle(original);
        QCOMPARE(prepared.charset, charset);
        // The copy is placed in the application's temporary folder and keeps the srt suffix
        // whatever the original was named.
        QCOMPARE(QFileInfo(prepared.path).absolutePath(), AppTempFolder::path().value());
        QCOMPARE(QFileInfo(prepared.path).suffix(), QStringLiteral("srt"));
        QFile copy(prepared.path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // An empty copyBytes column means the copy must equal the original byte for byte.
        QCOMPARE(copy.readAll(), copyBytes.isEmpty() ? bytes : copyBytes);
        QFile source(original);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The original file is left unchanged.
        QCOMPARE(source.readAll(), bytes);
    }

    void unreadableFileKeepsItsPath()
    {
        // A file that cannot be read comes back with its own path and no charset.
        const ZVPreparedSubtitle prepared
                = ZVSubtitleFiles::prepareExternalSubtitle("/no/such/dir/sub.srt");
        QCOMPARE(prepared.path, QStringLiteral("/no/such/dir/sub.srt"));
        QCOMPARE(prepared.charset, std::nullopt);
    }

    // The arguments burn a subtitle whose path holds every character the filter syntax uses,
    // through the real ffmpeg, into a scaled and padded black clip.
    void burnsHostilePaths_data()
    {
        QTest::addColumn<bool>("internal");
        QTest::addColumn<QString>("name");
        // Quote, brackets, comma, semicolon, colon, backslash, equals, blanks and a trailing
        // space. The slash makes the first part a subdirectory.
        const QString hostile = R"(it's [a], b; c:d \ e=f / sub 'x' [1],;:=\ .srt )";
        QTest::newRow("external file") << false << hostile;
        QTest::newRow("stream of the source") << true << hostile;
        // Up to "=" the path reads like an option name.
        QTest::newRow("key-like path") << false << "key=value.srt";
    }
    void burnsHostilePaths()
    {
        QFETCH(bool, internal);
        QFETCH(QString, name);
        QTemporaryDir root;
        // The name holds a slash, so the file sits in a subdirectory that has to exist first.
        const QString srt = root.filePath(name);
        const QString dir = QFileInfo(srt).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        ZV_STEP(writeFile(srt, kSrtUtf8));

        QString input;
        QStringList subtitle;
        if (internal) {
            // The source file also carries filter-syntax characters, since the subtitles filter
            // reads a source stream through the input's own path.
            input = dir + R"(/src [1], 'a':b;c\d .mkv)";
            // Muxes the black picture and the subtitle file into one mkv, using lossless ffv1
            // video and an srt stream.
            const auto made = zvtest::runTool("ffmpeg",
                                              {"-nostdin",
                                               "-loglevel",
                                               "error",
                                               "-f",
                                               "lavfi",
                                               "-i",
                                               "color=black:size=160x120:duration=1",
                                               "-i",
                                               srt,
                                               "-map",
                                               "0",
                                               "-map",
                                               "1",
                                               "-c:v",
                                               "ffv1",
                                               "-c:s",
                                               "srt",
                                               input});
            QVERIFY2(made.ok(), made.standardError.constData());
            ZVSubtitleChoice choice;
            // One internal text stream, which menu position 3 selects.
            choice.internalSubs = {{false, {}}};
            choice.selectedSubtitleTrack = 3;
            subtitle = ZVSubtitleArguments::subtitleOptions(choice, input, "mov_text");
        } else {
            // The lavfi description stands in as the input. Burning an external file never reads
            // the input path.
            input = "color=black:size=160x120:duration=1";
            // Index -1, no internal choice, and the file given with charset UTF-8.
            subtitle = ZVSubtitleArguments::subtitleArguments(
                    "mov_text", {}, false, -1, false, srt, "UTF-8");
        }
        // libx264 at 320 by 240 with scale and pad, so the video list carries a -vf chain the
        // subtitle filter can join.
        QStringList video = ZVStreamArguments::videoArguments(
                {}, "libx264", 320, 240, false, 0, true, 0, true, {}, {}, {}, true, 0, false, true);
        ZVSubtitleArguments::joinPictureFilters(video, subtitle);
        // Joining moved the whole subtitle filter into the video arguments.
        QVERIFY(subtitle.isEmpty());

        const QString output = root.filePath("out.mp4");
        QStringList args{"-nostdin", "-loglevel", "error"};
        // Only the generated colour source needs the lavfi input format; the internal case reads a
        // real file.
        if (!internal)
            args << "-f"
                 << "lavfi";
        args << "-i" << input << video << "-an" << output;
        const auto result = zvtest::runTool("ffmpeg", args);
        QVERIFY2(result.ok(), result.standardError.constData());
        // White text on the black frame gives more than a handful of bright pixels; without the
        // text, the frame would have none.
        QVERIFY(brightPixels(output) > 5);
    }

    // A file chosen by the user goes through the copy, the detection and charenc, and burns in.
    void burnsChosenFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charenc");
        QTest::newRow("legacy charset")
                << recoded(QString::fromUtf8(kSrtUtf8), "WINDOWS-1251") << "Windows-1251";
        // ASCII where the detection looks; an accent and a byte UTF-8 cannot decode at the end.
        QTest::newRow("undecodable bytes past the sample")
                << asciiFiller() + "9999\n00:00:00,000 --> 00:00:01,000\nCaf\xC3\xA9 \xFF here\n"
                << "UTF-8";
    }
    void burnsChosenFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charenc);
        QTemporaryDir dir;
        const QString srt = dir.filePath("chosen.srt");
        ZV_STEP(writeFile(srt, bytes));
        ZVSubtitleChoice choice;
        // No internal streams, so menu position 2 is the first file.
        choice.externalSubs = {{false, srt}};
        choice.selectedSubtitleTrack = 2;
        const QStringList subtitle = ZVSubtitleArguments::subtitleOptions(choice, {}, "srt");
        // Expected as exactly -vf and one subtitles filter argument.
        QCOMPARE(subtitle.size(), 2);
        // The detected charset reaches the filter as charenc at its end.
        QVERIFY(subtitle[1].endsWith(":charenc=" + charenc));

        const QString output = dir.filePath("out.mkv");
        const auto result
                = zvtest::runTool("ffmpeg",
                                  QStringList{"-nostdin",
                                              "-loglevel",
                                              "error",
                                              "-f",
                                              "lavfi",
                                              "-i",
                                              "color=black:size=160x120:duration=1"}
                                          + subtitle + QStringList{"-c:v", "ffv1", output});
        QVERIFY2(result.ok(), result.standardError.constData());
        // The text was drawn, even with the undecodable byte past the detection sample.
        QVERIFY(brightPixels(output) > 5);
    }
};

ZV_TEST_MAIN(tst_SubtitleArguments)
#include "tst_SubtitleArguments.moc"
