#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// The output paths that the sessions of one engine hold from their start until their process has
// ended. Naming avoids them, so that no two sessions write one file, and a name is not handed out
// again while a cancelled run still writes to it. Used from the main thread and the runner's.
class ZVOutputReservations
{
public:
    // False when another session already holds the path.
    bool reserve(const QString &path);
    void release(const QString &path);
    QStringList paths() const;

private:
    mutable QMutex m_mutex;
    QSet<QString> m_paths;
};
