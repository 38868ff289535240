#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// Output names that overwrite neither another task's output nor anything on disk. Candidates are
// always built from the given base: "title(n).ext" beside it, counting from 1.
class ZVOutputNaming
{
public:
    static QUrl candidateURL(const QUrl &base, int n);

    // The base, or the first candidate whose path text differs from every present entry.
    static QUrl uniqueURLAmong(const QUrl &base, const QList<std::optional<QUrl>> &others);
    static QUrl uniqueURLAmong(const QUrl &base, const QStringList &otherPaths);

    // The base, or the first candidate at whose path nothing exists (a dangling link counts).
    static QUrl uniqueURLOnDisk(const QUrl &base);

    // The base, or the first candidate that passes both rules at once. Applying them one after
    // the other can give back a name that the first rule had turned away.
    static QUrl uniqueURLAmongAndOnDisk(const QUrl &base, const QStringList &otherPaths);

    // title + suffix, the title cut between characters (never inside one) so that the name takes
    // at most maxBytes in UTF-8; the suffix stays whole.
    static QString fittedName(const QString &title, const QString &suffix, qsizetype maxBytes);
};
