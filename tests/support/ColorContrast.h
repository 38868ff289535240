#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zvtest {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
inline double relativeLuminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
           + 0.0722 * channel(qBlue(rgb));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any opaque pixel in the area (in device pixels) against the
// background: for text, the contrast of its strokes.
inline double strongestContrast(const QImage &painted, const QRect &area, QRgb background)
{
    double best = 1;
    const QRect within = area.intersected(painted.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb pixel = painted.pixel(x, y);
            if (qAlpha(pixel) == 255)
                best = std::max(best, contrast(pixel, background));
        }
    }
    return best;
}

// The strongest contrast of a button's title against the button's own fill, as painted; the
// border and the rounded corners around the title do not count.
inline double titleContrast(QWidget *button)
{
    const QImage painted = button->grab().toImage();
    const qreal dpr = painted.devicePixelRatio();
    const QRgb fill = painted.pixel(QPoint(6, button->height() / 2) * dpr);
    const QRect inside = QRect(QPoint(), button->size()).adjusted(4, 4, -4, -4);
    return strongestContrast(painted, QRect(inside.topLeft() * dpr, inside.size() * dpr), fill);
}

} // namespace zvtest
