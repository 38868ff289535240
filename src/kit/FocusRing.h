#pragma once

#include <QRectF>

class QAbstractItemView;
class QPainter;
class QWidget;

// The mark of the keyboard focus that the application's own controls and lists draw: an accent
// band with a white band inside it, shown while a control has the focus once the keyboard has
// been used in its window, as the platform's focus frames are. One of the two bands stands out
// from whatever the ring is drawn on: the accent from light surfaces, the white from the accent
// fill of a button or a selected row and from dark surfaces.
class FocusRing
{
public:
    // Room the ring takes inside its outer edge.
    static constexpr qreal kWidth = 4;

    // Whether the widget shows its focus now.
    static bool isShown(const QWidget *widget);
    // Draws the ring inside the rectangle, with the given corner radius at its outer edge.
    static void paint(QPainter &painter, const QRectF &outer, qreal radius);
    // Arrow keys in the list count as keyboard use: its current row then shows the focus.
    static void showOnKeys(QAbstractItemView *list);
};
