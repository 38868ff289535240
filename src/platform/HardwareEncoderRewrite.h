#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The command builders name the platform's hardware encoders; where this FFmpeg lacks them, the
// finished argument list is rewritten to the software encoders of the same codec.
class HardwareEncoderRewrite
{
public:
    // Whether a command names any encoder that the rewrite may replace.
    static bool namesHardwareEncoder(const QStringList &arguments);
    // The encoder names listed by "ffmpeg -encoders".
    static QSet<QString> parseEncoderNames(const QByteArray &encodersOutput);
    // Replaces each hardware encoder missing from availableEncoders; once no hardware encoder is
    // left in the command, the "-allow_sw" option and its value are dropped as well.
    static QStringList rewrite(const QStringList &arguments,
                               const QSet<QString> &availableEncoders);
};
