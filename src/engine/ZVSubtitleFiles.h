#pragma once

#include <QHash>
#include <QString>

#include <optional>

// An external subtitle file made ready for FFmpeg's subtitles filter: a private copy and the
// character set to announce to the filter.
struct ZVPreparedSubtitle
{
    QString path;                   // the private copy, or the chosen file when copying failed
    std::optional<QString> charset; // for the filter's charenc; absent: let FFmpeg read it as is
};

class ZVSubtitleFiles
{
public:
    // Detector name -> the encoding name given to the subtitles filter.
    static const QHash<QString, QString> &subtitleCharsetMap();

    // The encoding to announce for a detector name: matched without regard to case and with the
    // detector's own aliases; a name iconv can read passes through; anything else is UTF-8.
    // Absent for an empty name, for UTF-16/UTF-32 (the copy is recoded instead), and for any
    // result that iconv cannot read or that holds characters beyond [A-Za-z0-9_-].
    static std::optional<QString> filterCharset(const QString &detectedName);

    // Only such a name may go into a filter description: [A-Za-z0-9_-], at least one.
    static bool isPlainCharsetName(const QString &name);

    // Copies the file into the application's temporary folder and names its character set.
    // UTF-16 and UTF-32 text is recoded to UTF-8 in the copy. Failures change only the path used
    // or drop the character set; nothing is reported.
    static ZVPreparedSubtitle prepareExternalSubtitle(const QString &path);

    // Largest file that is recoded; a subtitle file is far smaller.
    static constexpr qint64 maxRecodeBytes = 64 * 1024 * 1024;
};
