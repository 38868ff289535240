/*
 * Builds an audio item from probe results. The constructor sorts the streams into audio and video
 * and fills the channel count, track labels, bit rate, codec, sample rate and artwork flag;
 * readMetadata then adds album, artist and the extracted cover. Fields start with localized
 * "unknown" texts from the default constructor and are overwritten only when the probe gives a
 * usable value. toJson writes every field and adds the optional ones only when they are set.
 */
#include "model/ZVAudio.h"

#include "model/ZVEncodingChoices.h"
#include "model/ZVMediaProbing.h"
#include "model/ZVNumberText.h"
#include "model/ZVVideo.h"

#include <QJsonArray>

#include <algorithm>

namespace {
// Counts beyond this are not taken for a real layout.
constexpr qint64 kMaxChannels = 64;
} // namespace

ZVAudio::ZVAudio()
    : artist(qtTrId("Task.Media.Property.UnknownArtist"))
    , albumName(qtTrId("Task.Media.Property.UnknownAlbum"))
    , sampleRateString(qtTrId("Task.Media.Property.Unknown"))
    , bitRateString(qtTrId("Task.Media.Property.Unknown"))
    , encoder(qtTrId("Task.Media.Property.Unknown"))
{}

ZVAudio::ZVAudio(const QUrl &sourceUrl,
                 const std::optional<MediaInformation> &info,
                 ZVMediaProbing *prober)
    : ZVAudio()
{
    url = sourceUrl;
    // Without probe information there are no streams, so the item keeps its defaults apart from
    // the url, and hasAudioStream and hasValidArtwokStream become false.
    const QList<StreamInformation> streams = info ? info->streams() : QList<StreamInformation>{};
    QList<StreamInformation> audioStreams;
    QList<StreamInformation> videoStreams;
    for (const StreamInformation &stream : streams) {
        if (stream.codecType() == QLatin1String("audio"))
            audioStreams << stream;
        else if (stream.codecType() == QLatin1String("video"))
            videoStreams << stream;
    }

    for (const StreamInformation &stream : std::as_const(audioStreams)) {
        // channels is the largest count over the audio streams. Counts of zero or less, or above
        // kMaxChannels, are skipped, so streams with 2 and 6 channels give 6, and a stream
        // claiming 200 is ignored.
        if (const auto count = stream.integerProperty(QStringLiteral("channels"));
            count && *count > 0 && *count <= kMaxChannels)
            channels = std::max(channels.value_or(0), int(*count));
    }

    // A stream without a bit rate gets no entry but still uses up its number.
    for (qsizetype i = 0; i < audioStreams.size(); ++i) {
        if (!audioStreams.at(i).bitRate())
            continue;
        // Labels number streams by their position among the audio streams: if the second stream
        // has no bit rate, the first and third are labelled 1 and 3.
        audioTracks << qtTrId("Task.Media.Audio.Track") + QString::number(i + 1)
                               + ZVVideo::trackNameSuffix(audioStreams.at(i));
    }
    // The first label is selected; with no labels selectedAudioTrack stays unset.
    if (!audioTracks.isEmpty())
        selectedAudioTrack = 0;

    // The container's overall bit rate is used, not the first stream's. A missing value or text
    // that wholeInteger rejects gives 0 and leaves the unknown text.
    bitRate = ZVNumberText::wholeInteger(info ? info->bitRate().value_or(QString()) : QString())
                      .value_or(0);
    if (bitRate > 0)
        bitRateString = bitRateText(bitRate);

    if (audioStreams.isEmpty()) {
        hasAudioStream = false;
    } else {
        const StreamInformation &first = audioStreams.first();
        if (const std::optional<QString> codec = first.codecName())
            encoder = codec->toUpper();
        // Codec and sample rate come only from the first audio stream; 44100 is shown as "44100
        // HZ", and a rate below 1 keeps the unknown text.
        sampleRate = ZVNumberText::wholeInteger(first.sampleRate().value_or(QString())).value_or(0);
        if (sampleRate >= 1)
            sampleRateString = QString::number(sampleRate) + QStringLiteral(" HZ");
    }

    // Any video stream counts as artwork. A PNG picture must also report a nonzero width times
    // height, so a 0×0 PNG is not artwork; other codecs are accepted without a size check.
    hasValidArtwokStream = !videoStreams.isEmpty();
    if (!videoStreams.isEmpty()) {
        const StreamInformation &picture = videoStreams.first();
        artworkCodecName = picture.codecName();
        if (artworkCodecName && artworkCodecName->toLower() == QLatin1String("png"))
            hasValidArtwokStream = picture.width().value_or(0) * picture.height().value_or(0) > 0;
    }

    if (info)
        readMetadata(*info, audioStreams, prober);
}

void ZVAudio::readMetadata(const MediaInformation &info,
                           const QList<StreamInformation> &audioStreams,
                           ZVMediaProbing *prober)
{
    // Containers keep their tags at the file level, Ogg and Opus on the audio stream.
    const QJsonObject streamTags
            = audioStreams.isEmpty() ? QJsonObject() : audioStreams.first().tags();
    auto tag = [&](const QString &key) {
        // The file-level tag wins; the first audio stream's tags are consulted only when the file
        // has no value for the key.
        std::optional<QString> value = info.tag(key);
        return value ? value : tagValue(streamTags, key);
    };
    if (const std::optional<QString> album = tag(QStringLiteral("album")))
        albumName = *album;
    if (const std::optional<QString> performer = tag(QStringLiteral("artist")))
        artist = *performer;

    const QList<StreamInformation> streams = info.streams();
    const auto cover
            = std::find_if(streams.cbegin(), streams.cend(), [](const StreamInformation &s) {
                  return s.isAttachedPicture();
              });
    // Extraction needs an attached-picture stream with an index and a prober. Otherwise
    // artworkImage stays unset and the flag from the constructor stands.
    if (cover == streams.cend() || !cover->index() || !prober)
        return;
    artworkImage = prober->extractArtwork(url.toLocalFile(), *cover->index());
    // A cover that FFmpeg cannot turn into a picture must not be copied into the output either.
    if (!artworkImage)
        hasValidArtwokStream = false;
}

QJsonObject ZVAudio::toJson() const
{
    QJsonObject json{{"url", url.toString()},
                     {"artist", artist},
                     {"albumName", albumName},
                     {"sampleRate", sampleRate},
                     {"sampleRateString", sampleRateString},
                     {"bitRate", bitRate},
                     {"bitRateString", bitRateString},
                     {"encoder", encoder},
                     {"audioTracks", QJsonArray::fromStringList(audioTracks)},
                     {"hasAudioStream", hasAudioStream},
                     {"hasValidArtwokStream", hasValidArtwokStream}};
    // Optional fields are left out rather than written as null, so a reader sees an absent key for
    // a value that was never set.
    if (artworkImage)
        json.insert("artworkImage", artworkImage->toString());
    if (selectedAudioTrack)
        json.insert("selectedAudioTrack", *selectedAudioTrack);
    if (artworkCodecName)
        json.insert("artworkCodecName", *artworkCodecName);
    return json;
}
