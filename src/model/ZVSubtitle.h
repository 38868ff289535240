#pragma once

#include <QJsonObject>
#include <QString>

// One subtitle track: a stream of the source file, or a subtitle file the user added.
struct ZVSubtitle
{
    QString name;
    bool isBitmap = false;
    bool isInternal = false;
    QString path; // the file's path for an external subtitle; "" for an internal one

    QJsonObject toJson() const
    {
        return {{"name", name}, {"isBitmap", isBitmap}, {"isInternal", isInternal}, {"path", path}};
    }
    bool operator==(const ZVSubtitle &other) const = default;
};
