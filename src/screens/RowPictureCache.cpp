/*
 * A process-wide map from picture path to an image already scaled and cropped for its row, guarded
 * by one mutex. prepare decodes outside the lock and only takes it to insert. pixmap first drops
 * the entry if the file is gone, then returns the cached image or prepares it on the spot at the
 * application's pixel ratio. forget removes one entry.
 */
#include "screens/RowPictureCache.h"

#include "model/ZVTask.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace {

struct Cache
{
    QMutex mutex;
    QHash<QString, QImage> images;
};

Cache &cache()
{
    // A function-local static, built once on first use; C++ makes that first construction
    // thread-safe.
    static Cache instance;
    return instance;
}

} // namespace

std::optional<QString> RowPictureCache::picturePath(const ZVTask &task)
{
    if (task.media.video && task.media.video->thumbnail)
        return task.media.video->thumbnail->toLocalFile();
    if (task.media.audio && task.media.audio->artworkImage)
        return task.media.audio->artworkImage->toLocalFile();
    return std::nullopt;
}

QImage RowPictureCache::decodeFilled(const QString &path, QSize pixelSize)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    // An unreadable file or an empty target size gives a null image, which prepare does not cache.
    if (!full.isValid() || pixelSize.isEmpty())
        return {};
    // The reader scales while it decodes (cheaply for JPEG); the crop takes the middle.
    const QSize filled = full.scaled(pixelSize, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(filled);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Example: 1920x1080 filled to 100x100 scales to 177x100, so the crop starts at x (177-100)/2
    // = 38, y 0.
    const QRect middle(QPoint((filled.width() - pixelSize.width()) / 2,
                              (filled.height() - pixelSize.height()) / 2),
                       pixelSize);
    return image.copy(middle).convertToFormat(QImage::Format_RGB32);
}

void RowPictureCache::prepare(const QString &path, QSize shownSize, qreal devicePixelRatio)
{
    // Example: a 60x40 logical size at ratio 2.0 is decoded to 120x80 device pixels and tagged
    // 2.0, so it paints at 60x40.
    QImage image = decodeFilled(path, shownSize * devicePixelRatio);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(devicePixelRatio);
    Cache &shared = cache();
    // Two threads preparing one path both decode it, and the later insert wins.
    const QMutexLocker lock(&shared.mutex);
    shared.images.insert(path, image);
}

QPixmap RowPictureCache::pixmap(const QString &path, QSize shownSize)
{
    Cache &shared = cache();
    // A picture whose file has gone (the temporary folder was emptied) is shown no more.
    if (!QFileInfo::exists(path)) {
        forget(path);
        return {};
    }
    {
        const QMutexLocker lock(&shared.mutex);
        const auto found = shared.images.constFind(path);
        if (found != shared.images.cend())
            return QPixmap::fromImage(*found);
    }
    // Without an application object the picture is decoded at ratio 1.0.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    prepare(path, shownSize, ratio);
    const QMutexLocker lock(&shared.mutex);
    // If prepare failed nothing was inserted, so value() yields a null image and the pixmap is
    // empty.
    return QPixmap::fromImage(shared.images.value(path));
}

void RowPictureCache::forget(const QString &path)
{
    Cache &shared = cache();
    const QMutexLocker lock(&shared.mutex);
    shared.images.remove(path);
}
