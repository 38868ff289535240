#pragma once

#include "model/ZVAudio.h"
#include "model/ZVEncodingChoices.h"
#include "model/ZVVideo.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

class ZVMediaProbing;

enum class ZVMediaType { Video = 0, Audio = 1 };
template<>
constexpr int enumCaseCount<ZVMediaType>()
{
    return 2;
}

// One source file as the application first saw it: names, kind, duration, size and the probed
// video or audio properties.
struct ZVMedia
{
    QUrl url;
    QString fullName;
    QString title;
    QString ext; // upper-case; empty when the name has none
    ZVMediaType type = ZVMediaType::Video;
    float duration = 0;
    QString durationString;
    qint64 fileSize = 0;
    QString fileSizeString;
    bool hasMediaInfo = false;
    std::optional<ZVVideo> video; // present exactly for Video
    std::optional<ZVAudio> audio; // present exactly for Audio

    ZVMedia() = default;
    // Probes the file (blocking) and never fails: an unreadable file gives hasMediaInfo false.
    ZVMedia(const QUrl &url, bool isAudio, ZVMediaProbing &prober);

    QJsonObject toJson() const;

    // Decimal units, fraction digits padded with zeros: "532 bytes", "12 KB", "1.5 MB", "2.05 GB".
    static QString byteCountText(qint64 bytes);

    // Two media are the same file when their URLs are.
    bool operator==(const ZVMedia &other) const { return url.toString() == other.url.toString(); }
};
