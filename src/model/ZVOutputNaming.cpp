/*
 * Every search starts from the base and, while its path text is taken, tries candidateURL with n =
 * 1, 2 and so on, so the answer is the base or the smallest free numbered name; taken means listed
 * in the given paths (compared case-sensitively), present on disk, or either. fittedName
 * separately shortens a title to a UTF-8 byte budget.
 */
#include "model/ZVOutputNaming.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace {

QString pathText(const QUrl &url)
{
    // The decoded path is what QFileInfo checks and what the lists are compared against.
    return url.path(QUrl::FullyDecoded);
}

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QUrl ZVOutputNaming::candidateURL(const QUrl &base, int n)
{
    QString path = pathText(base);
    // "/out/dir/" becomes "/out/dir" so its last part gets the number; the size check leaves "/"
    // as it is.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);

    // A leading dot starts a hidden name, not an extension; a trailing dot ends no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With n 2, "movie.mp4" gives "movie(2).mp4", "archive.tar.gz" gives "archive.tar(2).gz",
    // ".hidden" gives ".hidden(2)" and "name." gives "name.(2)".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString title = hasExtension ? name.left(dot) : name;
    QString fileName = title + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    if (hasExtension)
        fileName += name.mid(dot);

    QUrl candidate = base;
    // Decoded mode: a '%' or '#' in a file name is part of the name, not an escape.
    candidate.setPath(folder + fileName, QUrl::DecodedMode);
    return candidate;
}

QUrl ZVOutputNaming::uniqueURLAmong(const QUrl &base, const QList<std::optional<QUrl>> &others)
{
    QStringList paths;
    for (const std::optional<QUrl> &url : others) {
        if (url)
            paths << pathText(*url);
    }
    return uniqueURLAmong(base, paths);
}

QUrl ZVOutputNaming::uniqueURLAmong(const QUrl &base, const QStringList &otherPaths)
{
    QUrl result = base;
    for (int n = 1; otherPaths.contains(pathText(result), Qt::CaseSensitive); ++n)
        result = candidateURL(base, n);
    return result;
}

QUrl ZVOutputNaming::uniqueURLOnDisk(const QUrl &base)
{
    QUrl result = base;
    for (int n = 1; somethingAt(pathText(result)); ++n)
        result = candidateURL(base, n);
    return result;
}

QUrl ZVOutputNaming::uniqueURLAmongAndOnDisk(const QUrl &base, const QStringList &otherPaths)
{
    QUrl result = base;
    for (int n = 1;
         otherPaths.contains(pathText(result), Qt::CaseSensitive) || somethingAt(pathText(result));
         ++n)
        result = candidateURL(base, n);
    return result;
}

QString ZVOutputNaming::fittedName(const QString &title, const QString &suffix, qsizetype maxBytes)
{
    const qsizetype room = maxBytes - suffix.toUtf8().size();
    if (title.toUtf8().size() <= room)
        return title + suffix;
    // Whole characters as the reader sees them, so no accent is parted from its letter.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, title);
    qsizetype kept = 0;
    // toNextBoundary returns -1 past the end; each step keeps the longest prefix that still fits.
    // Example: maxBytes 10 and ".mp4" leave room 6, and "Café au lait" keeps "Café " (C, a, f,
    // two-byte é, space), so the result is "Café .mp4".
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (QStringView(title).left(end).toUtf8().size() > room)
            break;
        kept = end;
    }
    return title.left(kept) + suffix;
}
