#pragma once

#include <QSemaphore>
#include <QString>
#include <QStringList>

#include <atomic>

namespace zvtest {

// Holds a runner's first probe of one file (made on a loading thread) until the test lets it go,
// so that the loading run that probes it stays loading for as long as the test needs.
class ProbeGate
{
public:
    // Set before the run starts.
    void hold(const QString &path) { m_held = path; }
    void release() { m_gate.release(); }
    // Called by the runner's probe before it probes.
    void pass(const QStringList &probeArguments)
    {
        if (!m_held.isEmpty() && probeArguments.join(QLatin1Char(' ')).contains(m_held)
            && !m_passed.exchange(true))
            m_gate.acquire();
    }

private:
    QString m_held;
    QSemaphore m_gate;
    std::atomic_bool m_passed = false;
};

} // namespace zvtest
