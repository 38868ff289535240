#pragma once

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// The progress ring's drawing: a thin ring in "ColorProgressFill", a green arc growing clockwise
// from twelve o'clock and the whole percentage in the middle, designed on a 44 x 44 canvas and
// fitted into any rectangle.
class ZVProgressLabel
{
public:
    enum class ResizingBehavior { AspectFit = 0, AspectFill = 1, Stretch = 2, Center = 3 };

    static constexpr qreal kCanvasSize = 44.0;

    // The rectangle the design rectangle is drawn into, centred on the target.
    static QRectF fitRect(ResizingBehavior behavior, const QRectF &rect, const QRectF &target);
    // "N%" for the progress clamped to 0...1; nothing for a value that is not finite.
    static std::optional<QString> percentText(double progress);
    // Draws nothing without an active painter, without the ring colour, or for a progress that
    // is not finite.
    static void drawRingProgress(QPainter *painter,
                                 const QRectF &frame,
                                 ResizingBehavior resizing,
                                 double progress);
};
