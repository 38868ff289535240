/*
 * Renders an SVG from the resource folder into a transparent pixmap sized for the device pixel
 * ratio; tinted paints that pixmap over in one colour, so only the image's opaque pixels take it.
 */
#include "kit/NamedImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

QPixmap NamedImage::pixmap(const QString &name, const QSize &size)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid() || size.isEmpty())
        return QPixmap();
    // Without an application object the ratio is 1; for a 16 x 16 request at ratio 2 the buffer is
    // 32 x 32, while drawing keeps logical coordinates.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QPixmap NamedImage::tinted(const QString &name, const QSize &size, const QColor &color)
{
    QPixmap image = pixmap(name, size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha and replaces its colour, so transparent pixels stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return image;
}
