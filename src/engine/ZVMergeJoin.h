#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The join of a merge's transcoded parts: the concat list "videoList.txt", the merged file's name
// and the command that joins the parts by copying their streams.
class ZVMergeJoin
{
public:
    static QString listFileName() { return QStringLiteral("videoList.txt"); }

    // One "file '<path>'" line per part, joined by line feeds with none after the last. None when
    // a part is no absolute local path or holds a line break, which would end its entry early.
    static std::optional<QString> listText(const QList<QUrl> &parts);

    // A path as one token of the concat script: single-quoted, each quote written '\''.
    static QString quotedPath(const QString &path);

    // Replaces the list in folder. The list's URL, or none (with a console line) on failure.
    static std::optional<QUrl> writeList(const QList<QUrl> &parts, const QString &folder);

    // folder/<title>_Merged.<extension of the first part>, made unique against the paths in use
    // and the disk, the title cut where the name would pass the file system's limit.
    static QUrl targetURL(const QUrl &folder,
                          const QString &title,
                          const QUrl &firstPart,
                          const QStringList &pathsInUse = {});

    static QStringList arguments(const QString &listPath, const QString &targetPath);
};
