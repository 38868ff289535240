#pragma once

#include <QByteArray>
#include <QString>

// Names the character set of a text from its bytes (libuchardet), and tells whether iconv, which
// FFmpeg uses to recode subtitles, can read a named character set.
class CharsetDetector
{
public:
    // Detection looks at no more than this many bytes of a file.
    static constexpr qint64 sampleBytes = 256 * 1024;

    // The character set's name, or an empty name when it cannot tell. Byte-order marks and the
    // zero bytes of BOM-less UTF-16 are read first: they give "UTF-16LE", "UTF-16BE", "UTF-32LE"
    // or "UTF-32BE".
    static QString detect(const QByteArray &bytes);
    // The name for the first sampleBytes of a file; empty when the file cannot be read.
    static QString detectFile(const QString &path);

    static bool iconvCanRead(const QString &name);
};
