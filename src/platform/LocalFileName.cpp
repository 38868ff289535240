/*
 * Carries local file names as raw bytes inside percent-encoded file URLs, so names that are not
 * UTF-8 survive Qt's decoded strings. argumentUrls pairs each decoded argument with its bytes in
 * argv. It builds the URL from those bytes only when decoding has changed them.
 */
#include "platform/LocalFileName.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <unistd.h>

#include <memory>

QUrl LocalFileName::url(const QByteArray &path)
{
    // Percent-encoded bytes that are no UTF-8 stay encoded in a QUrl made from text.
    return QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")));
}

QByteArray LocalFileName::bytes(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

bool LocalFileName::survivesDecoding(const QUrl &url)
{
    return QFile::encodeName(url.path(QUrl::FullyDecoded)) == bytes(url);
}

namespace {

QByteArray workingFolder()
{
    // getcwd with a null buffer and size 0 allocates the text, which the unique_ptr frees; a
    // failure gives empty bytes.
    std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    return folder ? QByteArray(folder.get()) : QByteArray();
}

} // namespace

QList<QUrl> LocalFileName::argumentUrls(const QStringList &positional,
                                        const QList<QByteArray> &rawArguments)
{
    QList<QUrl> urls;
    qsizetype raw = 0;
    for (const QString &argument : positional) {
        // The positional arguments keep their order among the options.
        while (raw < rawArguments.size() && QFile::decodeName(rawArguments.at(raw)) != argument)
            ++raw;
        // The raw cursor only moves forward, so each raw argument is used once, and a name given
        // twice matches its two copies in order. The program name and options are passed over
        // because they decode to other text.
        const QByteArray bytes
                = raw < rawArguments.size() ? rawArguments.at(raw++) : QFile::encodeName(argument);
        if (QFile::encodeName(argument) == bytes) {
            urls << QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
            continue;
        }
        urls << url(bytes.startsWith('/') ? bytes : workingFolder() + '/' + bytes);
    }
    return urls;
}

QList<QByteArray> LocalFileName::entryNames(const QByteArray &folder)
{
    QList<QByteArray> names;
    // An unreadable folder gives an empty list; closedir runs on every return.
    std::unique_ptr<DIR, decltype(&::closedir)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    return names;
}
