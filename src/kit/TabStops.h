#pragma once

#include <QList>

class QWidget;

// The controls the Tab key stops at, for views that lead the focus through their children
// themselves.
class TabStops
{
public:
    // Whether Tab stops at the widget now, as a shown part of the given ancestor.
    static bool isTabStop(const QWidget *widget, const QWidget *within);
    // The stops among the root's descendants in reading order: of two controls, the one to the
    // left when their parts of the root stand side by side, else the upper one.
    static QList<QWidget *> inReadingOrder(QWidget *root);
};
