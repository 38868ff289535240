#include "platform/Trash.h"

#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <unistd.h>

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
    const QString folder = QFile::decodeName(g_get_user_data_dir());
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

// The trash folders an item at path can go to: the user's own, and those at the top of the
// item's mount when that is another one.
QStringList trashFoldersFor(const QString &path)
{
    QStringList folders{Trash::homeTrashFolder()};
    const QString top = QStorageInfo(QFileInfo(path).absolutePath()).rootPath();
    if (!top.isEmpty()) {
        const QString uid = QString::number(getuid());
        folders << QDir(top).filePath(QStringLiteral(".Trash/") + uid)
                << QDir(top).filePath(QStringLiteral(".Trash-") + uid);
    }
    return folders;
}

QSet<QString> recordsIn(const QString &trashFolder)
{
    const QStringList names = QDir(trashFolder + QStringLiteral("/info"))
                                      .entryList({QStringLiteral("*.trashinfo")}, QDir::Files);
    return {names.cbegin(), names.cend()};
}

// The original path a trash record names: absolute, or relative to the top of its mount.
QString recordedPath(const QString &recordPath, const QString &trashFolder)
{
    QFile record(recordPath);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    while (!record.atEnd()) {
        const QByteArray line = record.readLine().trimmed();
        if (!line.startsWith("Path="))
            continue;
        const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
        if (QDir::isAbsolutePath(path))
            return path;
        return QDir::cleanPath(QStorageInfo(trashFolder).rootPath() + QLatin1Char('/') + path);
    }
    return {};
}

// GIO's trash, which does not tell where the item went: its record is the new one that names it.
bool moveWithGio(const QString &path, QString *pathInTrash)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList folders = trashFoldersFor(absolute);
    QList<QSet<QString>> before;
    for (const QString &folder : folders)
        before << recordsIn(folder);

    GFile *file = g_file_new_for_path(QFile::encodeName(absolute).constData());
    GError *error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (!moved) {
        Console::line(QStringLiteral("Move to Trash refused: "),
                      QString::fromUtf8(error ? error->message : "unknown error"));
        g_clear_error(&error);
        return false;
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
        for (const QString &name : recordsIn(folders.at(i)) - before.at(i)) {
            if (recordedPath(folders.at(i) + QStringLiteral("/info/") + name, folders.at(i))
                != absolute)
                continue;
            *pathInTrash = folders.at(i) + QStringLiteral("/files/")
                           + name.chopped(int(qstrlen(".trashinfo")));
            return true;
        }
    }
    return true;
}

} // namespace

Trash::Trash()
    : Trash(&moveWithGio)
{}

QString Trash::homeTrashFolder()
{
    return QFile::decodeName(g_get_user_data_dir()) + QStringLiteral("/Trash");
}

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
