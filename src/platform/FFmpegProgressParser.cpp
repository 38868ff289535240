/*
 * Collects the media time of each progress block: feed() splits the input into whole lines,
 * keeping the unfinished tail for the next chunk, and readLine() remembers the block's time until
 * its closing progress line reports it in milliseconds and starts a new block.
 */
#include "platform/FFmpegProgressParser.h"

#include <charconv>

namespace {

std::optional<qint64> wholeInteger(const QByteArray &text)
{
    qint64 value = 0;
    const char *end = text.constData() + text.size();
    const auto result = std::from_chars(text.constData(), end, value, 10);
    // Accepts only a whole decimal number, so "N/A" or "12x" give nothing; a number too large for
    // qint64 also gives nothing.
    if (text.isEmpty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

QList<qint64> FFmpegProgressParser::feed(const QByteArray &chunk)
{
    QList<qint64> times;
    m_pending.append(chunk);
    qsizetype start = 0;
    for (qsizetype newline = m_pending.indexOf('\n'); newline >= 0;
         newline = m_pending.indexOf('\n', start)) {
        readLine(m_pending.mid(start, newline - start).trimmed(), times);
        start = newline + 1;
    }
    m_pending.remove(0, start);
    return times;
}

void FFmpegProgressParser::readLine(const QByteArray &line, QList<qint64> &times)
{
    const qsizetype equals = line.indexOf('=');
    // A line without '=' or starting with it is ignored.
    if (equals <= 0)
        return;
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1).trimmed();
    // FFmpeg 5.1 writes out_time_ms in microseconds as well; out_time_us wins when both come.
    if (key == "out_time_us") {
        m_blockTimeUs = wholeInteger(value);
        m_blockHasUs = true;
    } else if (key == "out_time_ms" && !m_blockHasUs) {
        m_blockTimeUs = wholeInteger(value);
    } else if (key == "progress") {
        if (m_blockTimeUs)
            times.append(std::max<qint64>(0, *m_blockTimeUs) / 1000);
        m_blockTimeUs.reset();
        m_blockHasUs = false;
    }
}
