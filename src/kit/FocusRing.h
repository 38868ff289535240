#pragma once

#include <QPalette>
#include <QRectF>

class QAbstractItemView;
class QPainter;
class QWidget;

// The mark of the keyboard focus that the application's own controls and lists draw: an accent
// ring with a light line inside it, shown while a control has the focus once the keyboard has
// been used in its window, as the platform's focus frames are.
class FocusRing
{
public:
    // Whether the widget shows its focus now.
    static bool isShown(const QWidget *widget);
    static void paint(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette);
    // Arrow keys in the list count as keyboard use: its current row then shows the focus.
    static void showOnKeys(QAbstractItemView *list);
};
