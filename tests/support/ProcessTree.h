#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace zvtest {

// Pids of the processes that a process has started and not yet reaped.
inline QStringList childrenOf(qint64 pid)
{
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll())
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

// Pids of every process below a process: its children, theirs, and so on.
inline QStringList descendantsOf(qint64 pid)
{
    QStringList found = childrenOf(pid);
    for (qsizetype index = 0; index < found.size(); ++index)
        found += childrenOf(found.at(index).toLongLong());
    return found;
}

// A process that has ended but that nobody reaped yet counts as gone.
inline bool isRunning(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype afterName = stat.lastIndexOf(')');
    const char state = afterName > 0 && afterName + 2 < stat.size() ? stat.at(afterName + 2) : 'X';
    return state != 'Z' && state != 'X';
}

// The program name of a process ("ffmpeg"), empty when it is gone.
inline QString commandOf(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QString();
}

} // namespace zvtest
