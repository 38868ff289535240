#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>

// Names of local files byte for byte. Qt hands names around decoded from UTF-8, and bytes that
// are no UTF-8 come out as replacement characters: such a name then means another file (one
// whose name holds those characters) or none. A file URL keeps the bytes percent-encoded, so every
// way a name comes in carries it as a URL, and the one check below tells whether its decoded
// path still names that file.
class LocalFileName
{
public:
    // A file URL holding exactly these bytes as its path.
    static QUrl url(const QByteArray &path);
    // The bytes of a file URL's path.
    static QByteArray bytes(const QUrl &url);
    // Whether the URL's decoded path, encoded again, gives back its bytes: the name can be opened
    // and handed to another program.
    static bool survivesDecoding(const QUrl &url);

    // The files named on the command line: QCommandLineParser's positional arguments, each matched
    // with its own bytes in argv (which the decoded arguments have lost), made absolute.
    static QList<QUrl> argumentUrls(const QStringList &positional,
                                    const QList<QByteArray> &rawArguments);

    // The names in a folder as the folder holds them, without "." and "..".
    static QList<QByteArray> entryNames(const QByteArray &folder);
};
