#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

struct ZVTask;

// The pictures the rows show (a video's thumbnail, an audio file's cover), decoded and scaled once
// to the size shown, cropped to fill it, instead of a full-size image per row decoded on the main
// thread at every fill. Keyed by the picture file's path; any thread.
class RowPictureCache
{
public:
    // The picture file of a task, if it has one.
    static std::optional<QString> picturePath(const ZVTask &task);

    // Decodes the file into the cache at the size (logical pixels, at the given pixel ratio).
    static void prepare(const QString &path, QSize shownSize, qreal devicePixelRatio);
    // The cached picture; a file that was not prepared is decoded now and kept. Empty when the
    // file cannot be read.
    static QPixmap pixmap(const QString &path, QSize shownSize);
    static void forget(const QString &path);

    // The whole image scaled and cropped to fill the size.
    static QImage decodeFilled(const QString &path, QSize pixelSize);
};
