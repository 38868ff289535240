#pragma once

#include <QString>

// How long a file name may be in a folder, in bytes of its UTF-8 form.
class FileNameLimit
{
public:
    // The file system's limit for names in the folder; 255, the usual one, when it cannot be asked.
    static qsizetype bytesIn(const QString &folder);
};
