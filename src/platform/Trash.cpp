#include "platform/Trash.h"

#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Without the user's data folder the system step "trashes" into ./files/ under the working
// directory and still reports success, so the folder must exist first.
bool ensureDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        Console::line(QStringLiteral("Move to Trash refused, no data folder: "), folder);
        return false;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        Console::line(QStringLiteral("Move to Trash refused, cannot create data folder: "), folder);
        return false;
    }
    return true;
}

// Puts an item that went to a wrong place back where it was, with the trash record beside it.
void bringBack(const QString &misplaced, const QString &original)
{
    const QFileInfo info(misplaced);
    if (!QDir().rename(info.absoluteFilePath(), original)) {
        Console::line(QStringLiteral("Move to Trash misplaced the item at: "),
                      info.absoluteFilePath());
        return;
    }
    const QString record = info.dir().absoluteFilePath(QStringLiteral("../info/") + info.fileName()
                                                       + QStringLiteral(".trashinfo"));
    QFile::remove(QDir::cleanPath(record));
    Console::line(QStringLiteral("Move to Trash undone, no proper trash for: "), original);
}

} // namespace

Trash::Trash()
    : Trash([](const QString &path, QString *pathInTrash) {
        return QFile::moveToTrash(path, pathInTrash);
    })
{}

Trash::Trash(Mover mover)
    : m_mover(std::move(mover))
{}

std::optional<QString> Trash::moveToTrash(const QString &path) const
{
    if (path.isEmpty() || !somethingAt(path)) {
        Console::line(QStringLiteral("Move to Trash skipped, nothing at: "), path);
        return std::nullopt;
    }
    if (!ensureDataFolder())
        return std::nullopt;

    QString pathInTrash;
    const bool reported = m_mover(path, &pathInTrash);
    const bool left = !somethingAt(path);
    if (reported && left && QDir::isAbsolutePath(pathInTrash) && somethingAt(pathInTrash))
        return pathInTrash;

    if (!left) {
        Console::line(QStringLiteral("Move to Trash failed, the item stays: "), path);
        return std::nullopt;
    }
    if (!pathInTrash.isEmpty() && somethingAt(pathInTrash))
        bringBack(pathInTrash, path);
    else
        Console::line(QStringLiteral("Move to Trash lost track of: "), path);
    return std::nullopt;
}
