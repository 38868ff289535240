#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Splits FFmpeg's "-loglevel level+..." output into entries. A line tagged "[error]" (after any
// "[context @ 0x...]" prefix) opens an entry; untagged lines continue the previous one.
class FFmpegLogParser
{
public:
    struct Entry
    {
        int level = 0;
        QString message;
        bool operator==(const Entry &) const = default;
    };

    // The entries completed by this chunk (an entry completes when the next one opens).
    QList<Entry> feed(const QByteArray &chunk);
    // Everything still pending, as at the end of the output.
    QList<Entry> finish();

    // FFmpeg's numeric level of a tag such as "error"; none for an unknown tag.
    static std::optional<int> levelOfTag(QStringView tag);

private:
    void readLine(const QString &line, QList<Entry> &done);

    QByteArray m_pending;
    std::optional<Entry> m_current;
};
