#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One subtitle track as the subtitle options need it.
struct ZVSubtitleEntry
{
    bool isBitmap = false;
    QString path; // the file of an external subtitle; empty for a stream of the source
};

// What a video description says about subtitles: its tracks and the chosen menu entry.
struct ZVSubtitleChoice
{
    QList<ZVSubtitleEntry> internalSubs;
    QList<ZVSubtitleEntry> externalSubs;
    bool hasBitmapSub = false;
    qint64 selectedSubtitleTrack = 0;
};

struct ZVSubtitleSelection
{
    enum class Kind { None, AllInternal, Internal, External };
    Kind kind = Kind::None;
    int internalIndex = -1; // Internal: position among the source's subtitle streams
    bool isBitmap = false;  // Internal: a picture subtitle, overlaid rather than rendered
    QString externalPath;   // External: the chosen file

    bool operator==(const ZVSubtitleSelection &) const = default;
};

// The subtitle portion of a convert-video command line, as ordered arguments.
class ZVSubtitleArguments
{
public:
    // "srt" for mkv, "mov_text" for mp4 and mov; other containers take no subtitles.
    static std::optional<QString> subtitleCodec(const QString &containerExtension);

    // The subtitle menu index decoded against the tracks; absent choice: no subtitle.
    static ZVSubtitleSelection decodeSelection(const std::optional<ZVSubtitleChoice> &choice);

    // Decodes the choice, prepares an external file (private copy, character set) and builds the
    // arguments.
    static QStringList subtitleOptions(const std::optional<ZVSubtitleChoice> &choice,
                                       const QString &sourcePath,
                                       const QString &codec);

    // internalIndex -1 means every subtitle stream of the source.
    static QStringList subtitleArguments(const QString &codec,
                                         const QString &sourcePath,
                                         bool isBitmap,
                                         int internalIndex,
                                         bool noInternal,
                                         const std::optional<QString> &externalPath,
                                         const std::optional<QString> &charset);

    // A path written into a filter description so that the filter reads back exactly that path:
    // escaped as an option value, then as part of a filtergraph.
    static QString escapeFilterPath(const QString &path);

    // FFmpeg takes one picture filter per output. When both the video options (scale and pad)
    // and the subtitle options filter the picture, the subtitle filter becomes the head of one
    // chain: a text subtitle's -vf is joined in front of the video's -vf, a bitmap overlay's
    // -filter_complex takes the video's chain after it and the video's -vf goes away.
    static void joinPictureFilters(QStringList &videoArguments, QStringList &subtitleArguments);
};
