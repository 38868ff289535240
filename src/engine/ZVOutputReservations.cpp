/*
 * A mutex-guarded set of path strings: reserve adds a path only when absent, release drops it, and
 * paths returns a snapshot copy.
 */
#include "engine/ZVOutputReservations.h"

bool ZVOutputReservations::reserve(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    if (m_paths.contains(path))
        return false;
    m_paths.insert(path);
    return true;
}

void ZVOutputReservations::release(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_paths.remove(path);
}

QStringList ZVOutputReservations::paths() const
{
    const QMutexLocker lock(&m_mutex);
    return QStringList(m_paths.cbegin(), m_paths.cend());
}
