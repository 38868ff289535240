#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zvtest {

// While it lives, no private temporary folder can be made: the application's cache folder is a
// link to target (a folder of the user's, say their documents) and the system's temporary folder
// is a plain file. Child processes started meanwhile see the same.
class NoPrivateFolder
{
public:
    explicit NoPrivateFolder(const QString &target)
        : m_cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        , m_moved(m_cache + QStringLiteral(".real"))
        , m_systemTemp(qgetenv("TMPDIR"))
    {
        QDir(m_moved).removeRecursively();
        QDir().mkpath(m_cache);
        m_valid = m_blocker.open() && QDir().rename(m_cache, m_moved)
                  && QFile::link(target, m_cache);
        qputenv("TMPDIR", QFile::encodeName(m_blocker.fileName()));
    }

    ~NoPrivateFolder()
    {
        QFile::remove(m_cache);
        QDir().rename(m_moved, m_cache);
        if (m_systemTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_systemTemp);
    }

    bool isValid() const { return m_valid; }

private:
    QString m_cache;
    QString m_moved;
    QByteArray m_systemTemp;
    QTemporaryFile m_blocker; // made before TMPDIR points at it
    bool m_valid = false;
};

} // namespace zvtest
