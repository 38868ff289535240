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

// The program name of a process ("ffmpeg"), empty when it is gone.
inline QString commandOf(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QString();
}

} // namespace zvtest
