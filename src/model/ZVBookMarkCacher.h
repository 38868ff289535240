#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Folders the user granted for writing, kept across launches under "kZVBookMarks". A bookmark is
// the folder's file URL; access to a folder means that it exists and may be written. A grant
// covers its own folder and everything below it, on whole path components only.
//
// The launch restore may run on a worker thread while the main thread adds or removes grants:
// every look at the dictionary or the store happens under one lock, and the file-system checks
// work on a copy taken under it.
class ZVBookMarkCacher
{
public:
    static ZVBookMarkCacher &shared();
    // Loads the stored dictionary. Besides shared(), only tests make instances (a new launch).
    ZVBookMarkCacher();

    QMap<QString, QByteArray> currentBookMarks() const;
    void setCurrentBookMarks(const QMap<QString, QByteArray> &bookMarks); // writes the store

    void restoreBookmarks();
    bool startAccessing(const QUrl &url, bool writeAccessRequired);
    void addBookmarks(const QList<QUrl> &urls);
    void stopAccessingAll();
    void removeBookmark(const QString &path);

    // Folders whose access was started and not yet stopped.
    QStringList accessedFolders() const;
    static bool covers(const QString &grantedPath, const QString &path);

private:
    struct Resolved
    {
        QString path;
        QString error;
    };
    static Resolved resolve(const QByteArray &data);
    bool startAccess(const QString &folder);
    void writeStoreLocked();

    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_bookMarks;
    QSet<QString> m_accessed;
};
