/*
 * Turns values a command builder has already decided into FFmpeg video and audio arguments, in the
 * order FFmpeg reads them. videoArguments settles which encoder runs (the named one, else the
 * caller's encoderThatRuns) and asks the lookup tables here whether that encoder needs a pixel
 * format, even sides or a maximum rate. encoderThatRuns chains the named encoder, the replacement
 * for container defaults that cannot run, and the per-extension default table. The colour option
 * functions map FFprobe's names onto names FFmpeg takes and drop the rest. The only state is
 * constant tables built on first use.
 */
#include "engine/ZVStreamArguments.h"

#include <QSet>

#include <cmath>

namespace {

// Splits a fixed option string at blanks; SkipEmptyParts drops the empty pieces a doubled blank
// would leave.
QStringList splitOptions(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Kilobits per second written with one fractional digit, the way the buffer options expect it.
QString kilobits(qint64 kbps)
{
    // For example 2500 becomes "2500.0k".
    return QString::number(double(kbps), 'f', 1) + QLatin1Char('k');
}

// Truncates toward zero, so 1279.9 gives 1279 and -0.5 gives 0; NaN and infinities give 0 instead
// of reaching the int conversion.
int cutToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::trunc(value));
}

// The probed name is lower-cased before either lookup, so "BT709" matches "bt709"; a renamed entry
// wins over the accepted set, and a name in neither gives no value, which callers turn into
// leaving the option out.
std::optional<QString> acceptedName(const QString &probedName,
                                    const QSet<QString> &accepted,
                                    const QHash<QString, QString> &renamed)
{
    const QString name = probedName.toLower();
    if (const auto it = renamed.constFind(name); it != renamed.constEnd())
        return *it;
    if (accepted.contains(name))
        return name;
    return std::nullopt;
}

} // namespace

// An exact, case-sensitive match on the encoder name; videoArguments uses it to decide whether
// -bufsize needs a -maxrate beside it.
bool ZVStreamArguments::needsMaximumRate(const QString &encoder)
{
    // The encoders built on FFmpeg's MPEG video rate control.
    static const QSet<QString> family{QStringLiteral("mpeg4"),
                                      QStringLiteral("mpeg2video"),
                                      QStringLiteral("mpeg1video"),
                                      QStringLiteral("flv"),
                                      QStringLiteral("h263"),
                                      QStringLiteral("h263p"),
                                      QStringLiteral("msmpeg4v2"),
                                      QStringLiteral("msmpeg4"),
                                      QStringLiteral("wmv1"),
                                      QStringLiteral("wmv2"),
                                      QStringLiteral("mjpeg")};
    return family.contains(encoder);
}

std::optional<QString> ZVStreamArguments::containerVideoEncoder(const QString &container)
{
    // As FFmpeg 5.1 built with libx264, libvpx and libtheora chooses them ("Default video codec"
    // of "ffmpeg -h muxer=<name>", for the muxer the extension selects). A table rather than a
    // question to FFmpeg: the extension would first have to be matched to a muxer, and the
    // answer is fixed by the FFmpeg the application ships with.
    static const QHash<QString, QString> defaults{
            {QStringLiteral("mp4"), QStringLiteral("libx264")},
            {QStringLiteral("m4v"), QStringLiteral("libx264")},
            {QStringLiteral("mov"), QStringLiteral("libx264")},
            {QStringLiteral("mkv"), QStringLiteral("libx264")},
            {QStringLiteral("f4v"), QStringLiteral("libx264")},
            {QStringLiteral("avi"), QStringLiteral("mpeg4")},
            {QStringLiteral("nut"), QStringLiteral("mpeg4")},
            {QStringLiteral("flv"), QStringLiteral("flv")},
            {QStringLiteral("3gp"), QStringLiteral("h263")},
            {QStringLiteral("3g2"), QStringLiteral("h263")},
            {QStringLiteral("mpg"), QStringLiteral("mpeg1video")},
            {QStringLiteral("mpeg"), QStringLiteral("mpeg1video")},
            {QStringLiteral("vob"), QStringLiteral("mpeg2video")},
            {QStringLiteral("ts"), QStringLiteral("mpeg2video")},
            {QStringLiteral("mts"), QStringLiteral("mpeg2video")},
            {QStringLiteral("m2ts"), QStringLiteral("mpeg2video")},
            {QStringLiteral("mxf"), QStringLiteral("mpeg2video")},
            {QStringLiteral("ogv"), QStringLiteral("libtheora")},
            {QStringLiteral("ogg"), QStringLiteral("libtheora")},
            {QStringLiteral("webm"), QStringLiteral("libvpx-vp9")},
            {QStringLiteral("wmv"), QStringLiteral("msmpeg4")},
            {QStringLiteral("asf"), QStringLiteral("msmpeg4")},
            {QStringLiteral("mjpeg"), QStringLiteral("mjpeg")},
            {QStringLiteral("mjpg"), QStringLiteral("mjpeg")},
            {QStringLiteral("dv"), QStringLiteral("dvvideo")},
    };
    // The extension is lower-cased, so "MP4" and "mp4" both give libx264; an unknown or empty
    // extension gives no value.
    if (const auto it = defaults.constFind(container.toLower()); it != defaults.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<ZVStreamArguments::Encoders>
ZVStreamArguments::encodersInPlaceOfDefaults(const QString &container)
{
    // 3GP's defaults: AMR-NB sound, which Debian's FFmpeg has no encoder for, and H.263 pictures,
    // which take only five fixed sizes. H.264 and AAC are 3GP's own codecs too, and take any
    // picture and sound.
    const QString name = container.toLower();
    // Only these two extensions, after lower-casing, get replacements; every other container, an
    // empty one included, keeps FFmpeg's defaults.
    if (name == QLatin1String("3gp") || name == QLatin1String("3g2"))
        return Encoders{QStringLiteral("libx264"), QStringLiteral("aac")};
    return std::nullopt;
}

std::optional<QString>
ZVStreamArguments::encoderThatRuns(const std::optional<QString> &namedEncoder,
                                   const std::optional<QString> &container)
{
    // An empty name counts as no name, so the container decides.
    if (namedEncoder && !namedEncoder->isEmpty())
        return namedEncoder;
    // The replacement is tried before the default table, which would answer h263 for 3gp.
    // Examples: no encoder and "3gp" give libx264, "avi" gives mpeg4, and no container is looked
    // up as an empty extension and gives none.
    if (const std::optional<Encoders> instead
        = encodersInPlaceOfDefaults(container.value_or(QString())))
        return instead->video;
    return containerVideoEncoder(container.value_or(QString()));
}

int ZVStreamArguments::evenBelow(int value)
{
    // Zero and negative values pass through unchanged rather than being raised to 2.
    if (value <= 0)
        return value;
    // Examples: 7 gives 6, 8 stays 8, and 1 gives max(2, 0) = 2.
    return std::max(2, value - value % 2);
}

std::optional<QString> ZVStreamArguments::playablePixelFormat(const QString &encoder)
{
    static const QSet<QString> fourTwoZero{QStringLiteral("libx264"),
                                           QStringLiteral("h264_videotoolbox"),
                                           QStringLiteral("libx265"),
                                           QStringLiteral("hevc_videotoolbox"),
                                           QStringLiteral("libvpx-vp9"),
                                           QStringLiteral("libvpx"),
                                           QStringLiteral("mpeg4"),
                                           QStringLiteral("mpeg2video"),
                                           QStringLiteral("libtheora"),
                                           QStringLiteral("wmv2"),
                                           QStringLiteral("flv")};
    // Exact match only; every listed encoder gets the same 8-bit 4:2:0 format.
    if (fourTwoZero.contains(encoder))
        return QStringLiteral("yuv420p");
    return std::nullopt;
}

bool ZVStreamArguments::needsEvenSize(const QString &encoder)
{
    // The hardware encoder names become libx264/libx265 on this platform, and all of them are
    // given yuv420p, which has no odd sizes; wmv2 wants an even width.
    static const QSet<QString> even{QStringLiteral("libx264"),
                                    QStringLiteral("libx265"),
                                    QStringLiteral("h264_videotoolbox"),
                                    QStringLiteral("hevc_videotoolbox"),
                                    QStringLiteral("wmv2")};
    // Exact, case-sensitive match on the name of the encoder that runs.
    return even.contains(encoder);
}

QString ZVStreamArguments::evenSizeFilter()
{
    // Cropping keeps every other pixel as it was, and the one lost column or row hardly moves
    // the aspect; the expression needs no size, so it holds for turned pictures too.
    return QStringLiteral("crop=trunc(iw/2)*2:trunc(ih/2)*2");
}

std::optional<QString> ZVStreamArguments::colorSpaceOption(const QString &probedName)
{
    static const QSet<QString> accepted{"rgb",
                                        "bt709",
                                        "unknown",
                                        "fcc",
                                        "bt470bg",
                                        "smpte170m",
                                        "smpte240m",
                                        "ycgco",
                                        "bt2020nc",
                                        "bt2020c",
                                        "smpte2085",
                                        "ictcp",
                                        "unspecified",
                                        "ycocg",
                                        "bt2020_ncl",
                                        "bt2020_cl",
                                        "chroma-derived-nc",
                                        "chroma-derived-c"};
    static const QHash<QString, QString> renamed{{"gbr", "rgb"}};
    // "gbr" is turned into "rgb" before the accepted set is consulted.
    return acceptedName(probedName, accepted, renamed);
}

std::optional<QString> ZVStreamArguments::colorPrimariesOption(const QString &probedName)
{
    static const QSet<QString> accepted{"bt709",
                                        "unknown",
                                        "bt470m",
                                        "bt470bg",
                                        "smpte170m",
                                        "smpte240m",
                                        "film",
                                        "bt2020",
                                        "smpte428",
                                        "smpte428_1",
                                        "smpte431",
                                        "smpte432",
                                        "jedec-p22",
                                        "ebu3213",
                                        "unspecified"};
    // No renames: only names already in the set pass.
    return acceptedName(probedName, accepted, {});
}

std::optional<QString> ZVStreamArguments::colorTransferOption(const QString &probedName)
{
    static const QSet<QString> accepted{
            "bt709",        "unknown",      "gamma22",      "gamma28",      "smpte170m",
            "smpte240m",    "linear",       "log100",       "log316",       "iec61966-2-4",
            "bt1361e",      "iec61966-2-1", "bt2020-10",    "bt2020-12",    "smpte2084",
            "smpte428",     "arib-std-b67", "unspecified",  "log",          "log_sqrt",
            "iec61966_2_4", "bt1361",       "iec61966_2_1", "bt2020_10bit", "bt2020_12bit",
            "smpte428_1"};
    // FFprobe names the two BT.470 curves after the systems; the option wants the gamma names.
    static const QHash<QString, QString> renamed{{"bt470m", "gamma22"}, {"bt470bg", "gamma28"}};
    return acceptedName(probedName, accepted, renamed);
}

QString ZVStreamArguments::scaleAndPadFilter(int width, int height)
{
    const QString w = QString::number(width);
    const QString h = QString::number(height);
    // Example: 1280 by 720 gives
    // "scale=1280:720:force_original_aspect_ratio=decrease,pad=1280:720:-1:-1:color=black"; the
    // scale shrinks the picture to fit inside the box, and pad's negative offsets centre it.
    return QStringLiteral("scale=") + w + QLatin1Char(':') + h
           + QStringLiteral(":force_original_aspect_ratio=decrease,pad=") + w + QLatin1Char(':') + h
           + QStringLiteral(":-1:-1:color=black");
}

QStringList ZVStreamArguments::videoArguments(const std::optional<QString> &encoderThatRuns,
                                              const std::optional<QString> &videoEncoder,
                                              double frameWidth,
                                              double frameHeight,
                                              bool frameSizeAbsent,
                                              int frameRate,
                                              bool frameRateAbsent,
                                              qint64 bitRateBps,
                                              bool bitRateAbsent,
                                              const std::optional<QString> &colorSpace,
                                              const std::optional<QString> &colorPrimaries,
                                              const std::optional<QString> &colorTransfer,
                                              std::optional<bool> videoStreamKnown,
                                              int streamIndex,
                                              bool streamOptionsOnly,
                                              bool scaleAndPad)
{
    QStringList args;
    // A named encoder is the one that runs.
    const QString runs = videoEncoder ? *videoEncoder : encoderThatRuns.value_or(QString());

    // With streamOptionsOnly the map, -c:v, fixed encoder options, pixel format and colour options
    // are all left out; size, rate and bit rate still follow.
    if (!streamOptionsOnly) {
        // A trailing "?" makes the one stream optional; "0:v?:N" would select every video stream.
        QString specifier = QStringLiteral("0:v:") + QString::number(streamIndex);
        // An absent videoStreamKnown counts as unknown. Example: stream 1 not known to exist gives
        // "0:v:1?", so FFmpeg goes on without it instead of failing.
        if (!videoStreamKnown.value_or(false))
            specifier += QLatin1Char('?');
        args << QStringLiteral("-map") << specifier;

        // Only a named encoder is written with -c:v; otherwise FFmpeg uses the container's
        // default, which runs stands for.
        if (videoEncoder) {
            const QString &encoder = *videoEncoder;
            args << QStringLiteral("-c:v") << encoder;
            // Colour options are written only for the three encoders in the branches below; any
            // other named encoder resets this to false.
            bool colourOptions = true;
            if (encoder == QLatin1String("h264_videotoolbox"))
                args << splitOptions("-profile:v main -coder cabac -allow_sw 1");
            else if (encoder == QLatin1String("hevc_videotoolbox"))
                args << splitOptions("-tag:v hvc1 -profile:v main -allow_sw 1");
            else if (encoder == QLatin1String("libx265"))
                args << splitOptions("-tag:v hvc1");
            else
                colourOptions = false;
            // runs equals the named encoder here, so the format follows it.
            if (const std::optional<QString> pixelFormat = playablePixelFormat(runs))
                args << QStringLiteral("-pix_fmt") << *pixelFormat;

            if (colourOptions) {
                // With no probed colour space bt709 is written; a probed name FFmpeg would refuse
                // leaves -colorspace out instead of falling back to bt709. Primaries and transfer
                // have no such default.
                const auto space = colorSpace ? colorSpaceOption(*colorSpace)
                                              : std::optional<QString>(QStringLiteral("bt709"));
                if (space)
                    args << QStringLiteral("-colorspace") << *space;
                // Written only when a name was probed and FFmpeg accepts it.
                if (const auto primaries
                    = colorPrimaries ? colorPrimariesOption(*colorPrimaries) : std::nullopt)
                    args << QStringLiteral("-color_primaries") << *primaries;
                if (const auto transfer
                    = colorTransfer ? colorTransferOption(*colorTransfer) : std::nullopt)
                    args << QStringLiteral("-color_trc") << *transfer;
            }
        } else if (const std::optional<QString> pixelFormat = playablePixelFormat(runs)) {
            // The container's own encoder would follow a deep or 4:2:2 source into a profile
            // that few players decode.
            args << QStringLiteral("-pix_fmt") << *pixelFormat;
        }
    }

    // When no size is given the crop-to-even filter is added only if encoder options are being
    // written and the encoder that runs needs even sides; with streamOptionsOnly and no size
    // nothing is written.
    if (frameSizeAbsent && !streamOptionsOnly && needsEvenSize(runs)) {
        args << QStringLiteral("-vf") << evenSizeFilter();
    } else if (!frameSizeAbsent) {
        // Example: 1279.6 by 719.2 for libx264 becomes 1279 by 719 here, then 1278 by 718.
        int width = cutToInt(frameWidth);
        int height = cutToInt(frameHeight);
        // Evening applies before either output form, so the scale-and-pad box is even too.
        if (needsEvenSize(runs)) {
            width = evenBelow(width);
            height = evenBelow(height);
        }
        // Both this and the crop filter come out as a "-vf" pair, which
        // ZVSubtitleArguments::joinPictureFilters later merges with a subtitle filter.
        if (scaleAndPad)
            args << QStringLiteral("-vf") << scaleAndPadFilter(width, height);
        else
            args << QStringLiteral("-s")
                 << QString::number(width) + QLatin1Char('*') + QString::number(height);
    }

    // The frame rate is written as the whole number given.
    if (!frameRateAbsent)
        args << QStringLiteral("-r") << QString::number(frameRate);

    if (!bitRateAbsent) {
        // Integer division drops the remainder: 2,500,999 bits per second becomes 2500 and is
        // written as "2500.0k".
        const qint64 k = bitRateBps / 1000;
        const QString encoder = videoEncoder.value_or(QString());
        args << QStringLiteral("-b:v") << kilobits(k) << QStringLiteral("-bufsize");
        // Whatever the command names or leaves to the container, an encoder of the MPEG family
        // refuses a buffer size without a maximum rate.
        if (needsMaximumRate(runs))
            args << kilobits(k) << QStringLiteral("-maxrate") << kilobits(2 * k);
        else if (encoder == QLatin1String("libx264") || encoder == QLatin1String("libx265"))
            args << kilobits(4 * k);
        else
            args << kilobits(k);
    }
    return args;
}

QStringList ZVStreamArguments::audioArguments(int trackChoice,
                                              bool trackChoiceAbsent,
                                              const std::optional<QString> &audioEncoder,
                                              std::optional<ZVAudioMode> channelMode,
                                              int sampleRate,
                                              bool sampleRateAbsent,
                                              qint64 bitRateBps,
                                              bool bitRateAbsent)
{
    // Choice 1 returns only -an, so no encoder, channel, sample rate or bit rate options follow.
    if (!trackChoiceAbsent && trackChoice == 1)
        return {QStringLiteral("-an")};

    QStringList args;
    // With no track choice no -map is written, and FFmpeg's own stream selection applies.
    if (!trackChoiceAbsent) {
        args << QStringLiteral("-map");
        // Choice 0 maps every audio stream, optionally; from 3 up the stream index is the choice
        // less 3, so 3 gives "0:a:0" and 5 gives "0:a:2".
        if (trackChoice == 0)
            args << QStringLiteral("0:a?");
        else
            args << QStringLiteral("0:a:") + QString::number(trackChoice - 3);
    }
    if (audioEncoder)
        args << QStringLiteral("-c:a") << *audioEncoder;
    // No channel mode, or any other mode, writes no -ac and leaves the source's channel layout to
    // FFmpeg.
    if (channelMode == ZVAudioMode::Stereo)
        args << QStringLiteral("-ac") << QStringLiteral("2");
    else if (channelMode == ZVAudioMode::Mono)
        args << QStringLiteral("-ac") << QStringLiteral("1");
    if (!sampleRateAbsent)
        args << QStringLiteral("-ar") << QString::number(sampleRate);
    if (!bitRateAbsent)
        args << QStringLiteral("-b:a") << QString::number(bitRateBps / 1000) + QLatin1Char('k');
    return args;
}
