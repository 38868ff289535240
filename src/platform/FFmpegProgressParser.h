#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Reads the key=value blocks that "-progress pipe:1" writes; each block ends with a
// "progress=continue" or "progress=end" line. Input may arrive split anywhere.
class FFmpegProgressParser
{
public:
    // The processed times in milliseconds of the blocks completed by this chunk; a block whose
    // time is missing or "N/A" gives nothing, a negative time counts as 0.
    QList<qint64> feed(const QByteArray &chunk);

private:
    void readLine(const QByteArray &line, QList<qint64> &times);

    QByteArray m_pending;
    std::optional<qint64> m_blockTimeUs;
    bool m_blockHasUs = false;
};
