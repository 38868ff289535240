/*
 * Paints one pixmap scaled to cover the whole widget, centred, and clipped to a rounded rectangle
 * when a radius is set.
 */
#include "kit/AspectFillImageView.h"

#include <QPainter>
#include <QPainterPath>

AspectFillImageView::AspectFillImageView(QWidget *parent)
    : QWidget(parent)
{}

void AspectFillImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void AspectFillImageView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void AspectFillImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    // Example: a 200x100 image in a 100x100 view scales to 200x100, so the target starts at x =
    // -50 and 50 units are cut from each side; the logical size keeps high-DPI pixmaps at the
    // right size.
    const QSizeF filled
            = m_image.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2),
                        filled);
    painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
}
