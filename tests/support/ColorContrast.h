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

// How thick the keyboard focus ring around a control is where it is thinnest, as painted: on a
// line across the middle of each of the control's sides, from a few pixels outside it to its
// centre, the pixels whose colour with the ring shown contrasts by at least `least` with their
// colour without it, that is with the control or the surface the ring is drawn over. Both images
// show the same part of a window, the control's rectangle is given in their logical pixels.
inline int
ringThickness(const QImage &shown, const QImage &hidden, const QRect &control, double least)
{
    if (shown.size() != hidden.size())
        return 0;
    const qreal dpr = shown.devicePixelRatio();
    const auto counted = [&](QPoint from, QPoint step, int length) {
        int count = 0;
        for (int i = 0; i < length; ++i) {
            const QPoint at = (from + step * i) * dpr;
            if (shown.rect().contains(at) && contrast(shown.pixel(at), hidden.pixel(at)) >= least)
                ++count;
        }
        return count;
    };
    constexpr int kOutside = 4;
    const QPoint centre = control.center();
    const int across = control.width() / 2 + kOutside;
    const int down = control.height() / 2 + kOutside;
    return std::min(
            {counted(QPoint(control.left() - kOutside, centre.y()), QPoint(1, 0), across),
             counted(QPoint(control.right() + kOutside, centre.y()), QPoint(-1, 0), across),
             counted(QPoint(centre.x(), control.top() - kOutside), QPoint(0, 1), down),
             counted(QPoint(centre.x(), control.bottom() + kOutside), QPoint(0, -1), down)});
}

// How thick the focus ring around a place of the window (in its logical pixels) is as the window
// shows it now, measured as ringThickness does against the same place with the keyboard focus
// not shown.
inline int shownRingThickness(QWidget *window, const QRect &place, double least = 3.0)
{
    const QRect area = place.adjusted(-8, -8, 8, 8).intersected(window->rect());
    const QImage shown = window->grab(area).toImage();
    const bool keyboard = window->testAttribute(Qt::WA_KeyboardFocusChange);
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage hidden = window->grab(area).toImage();
    window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
    return ringThickness(shown, hidden, place.translated(-area.topLeft()), least);
}

} // namespace zvtest
