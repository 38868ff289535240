/*
 * Turns FFmpeg's stderr into log entries: feed() cuts the bytes into whole lines, keeping an
 * unfinished tail in m_pending, and readLine() opens an entry for each tagged line and appends
 * untagged lines to it. An entry is handed out only when the next one opens or at finish(), which
 * also reads the tail as a last line.
 */
#include "platform/FFmpegLogParser.h"

#include <QRegularExpression>

std::optional<int> FFmpegLogParser::levelOfTag(QStringView tag)
{
    // Any tag not listed gives no level, so its line is read as untagged text.
    static const struct
    {
        const char *name;
        int level;
    } levels[] = {{"panic", 0},
                  {"fatal", 8},
                  {"error", 16},
                  {"warning", 24},
                  {"info", 32},
                  {"verbose", 40},
                  {"debug", 48},
                  {"trace", 56}};
    for (const auto &entry : levels) {
        if (tag == QLatin1String(entry.name))
            return entry.level;
    }
    return std::nullopt;
}

QList<FFmpegLogParser::Entry> FFmpegLogParser::feed(const QByteArray &chunk)
{
    QList<Entry> done;
    m_pending.append(chunk);
    qsizetype start = 0;
    for (qsizetype newline = m_pending.indexOf('\n'); newline >= 0;
         newline = m_pending.indexOf('\n', start)) {
        QByteArray line = m_pending.mid(start, newline - start);
        if (line.endsWith('\r'))
            line.chop(1);
        readLine(QString::fromUtf8(line), done);
        start = newline + 1;
    }
    // Only whole lines leave the buffer: feeding "a\nb" reads "a" and keeps "b" for the next
    // chunk.
    m_pending.remove(0, start);
    return done;
}

QList<FFmpegLogParser::Entry> FFmpegLogParser::finish()
{
    QList<Entry> done;
    if (!m_pending.isEmpty()) {
        readLine(QString::fromUtf8(m_pending), done);
        m_pending.clear();
    }
    if (m_current)
        done.append(*m_current);
    m_current.reset();
    return done;
}

void FFmpegLogParser::readLine(const QString &line, QList<Entry> &done)
{
    // Optional context prefixes such as "[mov,mp4 @ 0x55d0] ", then the level tag.
    static const QRegularExpression tagged(
            QStringLiteral("^((?:\\[[^\\]]* @ [^\\]]*\\] )*)\\[([a-z]+)\\] ?(.*)$"));
    const QRegularExpressionMatch match = tagged.match(line);
    const std::optional<int> level
            = match.hasMatch() ? levelOfTag(match.capturedView(2)) : std::nullopt;
    if (level) {
        if (m_current)
            done.append(*m_current);
        // The context prefix stays in the message: "[mov @ 0x1] [error] bad" gives level 16 with
        // "[mov @ 0x1] bad".
        m_current = Entry{*level, match.captured(1) + match.captured(3)};
        return;
    }
    // Blank lines before any entry are dropped; inside one they are kept.
    if (line.isEmpty() && !m_current)
        return;
    // Output without a tag belongs to the message before it; alone it counts as an error.
    if (m_current)
        m_current->message += QLatin1Char('\n') + line;
    else
        m_current = Entry{16, line};
}
