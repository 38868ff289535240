/*
 * Keeps a map from a cleaned folder path to that folder's encoded file URL, loaded from the
 * settings store's bookmark key and written back to it. It also keeps a separate set of folders
 * whose access was started. Every read or write of either collection takes the one mutex. Methods
 * that touch the file system first copy the map with currentBookMarks(), so their checks run
 * unlocked. restoreBookmarks and startAccessing resolve each stored URL and call startAccess,
 * which records the folder only when it exists and is writable; stopAccessingAll takes resolved
 * folders back out of that set.
 */
#include "model/ZVBookMarkCacher.h"

#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace {

// Builds the log line for one access attempt, e.g. true and "/a" give "Accessed status: true /a".
QString accessLine(bool started, const QString &folder)
{
    return QStringLiteral("Accessed status: ")
           + (started ? QStringLiteral("true ") : QStringLiteral("false ")) + folder;
}

} // namespace

ZVBookMarkCacher &ZVBookMarkCacher::shared()
{
    static ZVBookMarkCacher instance;
    return instance;
}

ZVBookMarkCacher::ZVBookMarkCacher()
{
    // A missing key or a value that is not a map leaves the bookmark map empty.
    const QVariant stored = SettingsStore::shared().value(SettingsKey::BookMarks);
    if (stored.metaType().id() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = stored.toMap();
    QMap<QString, QByteArray> bookMarks;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One value of another kind and nothing of the stored dictionary is taken.
        if (it.value().metaType().id() != QMetaType::QByteArray)
            return;
        bookMarks.insert(it.key(), it.value().toByteArray());
    }
    // Assigned only after every entry passed, so a partly read dictionary never becomes current.
    m_bookMarks = bookMarks;
}

QMap<QString, QByteArray> ZVBookMarkCacher::currentBookMarks() const
{
    // Returns a copy so callers can iterate without holding the lock.
    QMutexLocker lock(&m_mutex);
    return m_bookMarks;
}

void ZVBookMarkCacher::setCurrentBookMarks(const QMap<QString, QByteArray> &bookMarks)
{
    QMutexLocker lock(&m_mutex);
    m_bookMarks = bookMarks;
    writeStoreLocked();
}

void ZVBookMarkCacher::restoreBookmarks()
{
    // Iterates a copy because startAccess locks the mutex itself, and QMutex is not recursive, so
    // looping over m_bookMarks under the lock would deadlock.
    const QMap<QString, QByteArray> bookMarks = currentBookMarks();
    for (auto it = bookMarks.cbegin(); it != bookMarks.cend(); ++it) {
        // The stored key is checked for existence, not the resolved URL; a missing folder is
        // logged and skipped.
        if (!QFileInfo::exists(it.key())) {
            Console::line(QStringLiteral("The Bookmark target path ") + it.key()
                          + QStringLiteral(" is't exist"));
            continue;
        }
        const Resolved resolved = resolve(it.value());
        if (!resolved.error.isEmpty()) {
            Console::line(QStringLiteral("Generate book mark url failed "), resolved.error);
            continue;
        }
        Console::line(accessLine(startAccess(resolved.path), resolved.path));
    }
}

bool ZVBookMarkCacher::startAccessing(const QUrl &url, bool writeAccessRequired)
{
    if (!url.isLocalFile())
        return false;
    const QString requested = QDir::cleanPath(url.toLocalFile());
    const QMap<QString, QByteArray> bookMarks = currentBookMarks();
    bool result = false;
    // Every covering grant is tried in key order, and result ends as the outcome of the last one;
    // e.g. grants "/a" and "/a/b" both cover "/a/b/f", and "/a/b" decides.
    for (auto it = bookMarks.cbegin(); it != bookMarks.cend(); ++it) {
        if (!covers(it.key(), requested))
            continue;
        const Resolved resolved = resolve(it.value());
        if (!resolved.error.isEmpty()) {
            Console::line(QStringLiteral("Generate book mark url failed "), resolved.error);
            continue;
        }
        result = startAccess(resolved.path);
        // The writable check is on the requested path, not the grant; when it fails the call
        // returns false at once, after startAccess may already have recorded the folder.
        if (writeAccessRequired && !QFileInfo(requested).isWritable())
            return false;
        Console::line(accessLine(result, resolved.path));
    }
    return result;
}

void ZVBookMarkCacher::addBookmarks(const QList<QUrl> &urls)
{
    // Bookmarks are built outside the lock and merged in one step; an existing key has its value
    // replaced by the new one.
    QMap<QString, QByteArray> made;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        // Relative or missing paths are logged and skipped; the stored data is the path's own
        // encoded file URL, which resolve reads back later.
        if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
            Console::line(QStringLiteral("generate book mark failed "),
                          QStringLiteral("no such folder: ") + path);
            continue;
        }
        made.insert(path, QUrl::fromLocalFile(path).toEncoded());
    }
    QMutexLocker lock(&m_mutex);
    m_bookMarks.insert(made);
    writeStoreLocked();
}

void ZVBookMarkCacher::stopAccessingAll()
{
    const QMap<QString, QByteArray> bookMarks = currentBookMarks();
    QSet<QString> stopped;
    for (auto it = bookMarks.cbegin(); it != bookMarks.cend(); ++it) {
        // Entries whose key folder is gone are skipped, so their resolved folders stay in the
        // accessed set.
        if (!QFileInfo::exists(it.key()))
            continue;
        const Resolved resolved = resolve(it.value());
        if (!resolved.error.isEmpty()) {
            Console::line(QStringLiteral("init bookmark url failed "), resolved.error);
            continue;
        }
        stopped.insert(resolved.path);
    }
    QMutexLocker lock(&m_mutex);
    // Only the accessed set changes here; the bookmark map is written back unchanged.
    m_accessed.subtract(stopped);
    writeStoreLocked();
}

void ZVBookMarkCacher::removeBookmark(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    // Tries the key as given and, only if nothing was removed, its cleaned form; e.g. "/a/b/"
    // finds the key "/a/b" that addBookmarks stored.
    if (!m_bookMarks.remove(path) && !path.isEmpty())
        m_bookMarks.remove(QDir::cleanPath(path));
    writeStoreLocked();
}

QStringList ZVBookMarkCacher::accessedFolders() const
{
    QMutexLocker lock(&m_mutex);
    // Sorted so the result does not depend on QSet's hash order.
    QStringList folders(m_accessed.cbegin(), m_accessed.cend());
    folders.sort();
    return folders;
}

bool ZVBookMarkCacher::covers(const QString &grantedPath, const QString &path)
{
    if (grantedPath.isEmpty() || path.isEmpty())
        return false;
    const QString granted = QDir::cleanPath(grantedPath);
    const QString requested = QDir::cleanPath(path);
    if (granted == requested)
        return true;
    // The separator is added so "/ab" does not count as under "/a"; the cleaned root "/" already
    // ends in one and covers every absolute path.
    const QString prefix
            = granted.endsWith(QLatin1Char('/')) ? granted : granted + QLatin1Char('/');
    return requested.startsWith(prefix);
}

ZVBookMarkCacher::Resolved ZVBookMarkCacher::resolve(const QByteArray &data)
{
    // StrictMode refuses malformed encodings; only a valid, absolute local file URL resolves, and
    // anything else gives an empty path and an error text for callers to log.
    const QUrl url = QUrl::fromEncoded(data, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !QFileInfo(url.toLocalFile()).isAbsolute())
        return {QString(), QStringLiteral("The bookmark data do not name a local folder.")};
    return {QDir::cleanPath(url.toLocalFile()), QString()};
}

bool ZVBookMarkCacher::startAccess(const QString &folder)
{
    // The file-system checks run before the lock is taken; only a folder that passes is recorded.
    const QFileInfo info(folder);
    if (!info.exists() || !info.isWritable())
        return false;
    QMutexLocker lock(&m_mutex);
    m_accessed.insert(folder);
    return true;
}

void ZVBookMarkCacher::writeStoreLocked()
{
    // Converted to a QVariantMap of byte arrays, the shape the constructor accepts when loading.
    QVariantMap map;
    for (auto it = m_bookMarks.cbegin(); it != m_bookMarks.cend(); ++it)
        map.insert(it.key(), it.value());
    // No explicit save: the store writes the file at its own pace.
    SettingsStore::shared().setValueUnsynced(SettingsKey::BookMarks, map);
}
