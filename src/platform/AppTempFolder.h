#pragma once

#include <QString>

// The application's private temporary folder (mode 0700, under the cache location). Probe copies,
// merge parts, thumbnails, artwork and previews live here; emptying it never touches /tmp.
class AppTempFolder
{
public:
    static QString path();                       // created on first use
    static QString subfolder(const QString &name); // created when missing; path returned in any case
    static QString uniqueFilePath(const QString &extension); // a UUID-named file path inside it
    static void empty();
};
