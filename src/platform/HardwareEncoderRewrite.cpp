/*
 * Swaps hardware encoders for software ones of the same codec when this FFmpeg lists no such
 * hardware encoder. parseEncoderNames turns the "ffmpeg -encoders" listing into the set that
 * rewrite checks against. Only whole arguments equal to an encoder name are replaced.
 */
#include "platform/HardwareEncoderRewrite.h"

#include <QRegularExpression>

namespace {

struct Replacement
{
    QLatin1String hardware;
    QLatin1String software;
};

constexpr Replacement kReplacements[] = {
        {QLatin1String("h264_videotoolbox"), QLatin1String("libx264")},
        {QLatin1String("hevc_videotoolbox"), QLatin1String("libx265")},
};

} // namespace

bool HardwareEncoderRewrite::namesHardwareEncoder(const QStringList &arguments)
{
    for (const Replacement &replacement : kReplacements) {
        if (arguments.contains(replacement.hardware))
            return true;
    }
    return false;
}

QSet<QString> HardwareEncoderRewrite::parseEncoderNames(const QByteArray &encodersOutput)
{
    // " V....D libx264   libx264 H.264 ..." after the legend (whose second column is "=").
    static const QRegularExpression row(QStringLiteral("^\\s*[VAS][A-Z.]{5}\\s+(\\S+)"));
    QSet<QString> names;
    const QList<QByteArray> lines = encodersOutput.split('\n');
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch match = row.match(QString::fromUtf8(line));
        // Legend lines also start with a flag column, but their next column is "=", which is no
        // encoder name.
        if (match.hasMatch() && match.captured(1) != QLatin1String("="))
            names.insert(match.captured(1));
    }
    return names;
}

QStringList HardwareEncoderRewrite::rewrite(const QStringList &arguments,
                                            const QSet<QString> &availableEncoders)
{
    QStringList result = arguments;
    for (const Replacement &replacement : kReplacements) {
        if (availableEncoders.contains(replacement.hardware))
            continue;
        for (QString &argument : result) {
            if (argument == replacement.hardware)
                argument = replacement.software;
        }
    }
    // When a hardware encoder remains because it is available, the command is returned as it is,
    // "-allow_sw" included.
    if (namesHardwareEncoder(result))
        return result;
    // -allow_sw belongs to the hardware encoders; the software ones refuse it.
    for (qsizetype i = 0; i < result.size();) {
        if (result.at(i) == QLatin1String("-allow_sw"))
            result.remove(i, std::min<qsizetype>(2, result.size() - i));
        else
            ++i;
    }
    return result;
}
