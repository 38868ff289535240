/*
 * Collects the root's enabled, visible descendants that take Tab focus and have no focus proxy,
 * then stable-sorts them by comparing, for each pair, the two ancestors directly under their
 * nearest common parent.
 */
#include "kit/TabStops.h"

#include <QWidget>

#include <algorithm>

namespace {
bool readsBefore(const QWidget *a, const QWidget *b, const QWidget *root)
{
    QList<const QWidget *> pathA;
    QList<const QWidget *> pathB;
    for (const QWidget *w = a; w && w != root; w = w->parentWidget())
        pathA.prepend(w);
    for (const QWidget *w = b; w && w != root; w = w->parentWidget())
        pathB.prepend(w);
    qsizetype at = 0;
    while (at < pathA.size() && at < pathB.size() && pathA.at(at) == pathB.at(at))
        ++at;
    // One path is a prefix of the other: the ancestor, with the shorter path, comes first.
    if (at == pathA.size() || at == pathB.size())
        return pathA.size() < pathB.size();
    // The two children of the nearest common parent decide.
    const QRect ra = pathA.at(at)->geometry();
    const QRect rb = pathB.at(at)->geometry();
    // Rectangles that do not overlap horizontally order by left edge: a at x 0...50 comes before b
    // at x 60...100 even when a is lower. Overlapping ones order by top, then left.
    if (ra.right() < rb.left() || rb.right() < ra.left())
        return ra.left() < rb.left();
    return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
}
} // namespace

bool TabStops::isTabStop(const QWidget *widget, const QWidget *within)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy()
           && widget->isEnabled() && widget->isVisibleTo(within);
}

QList<QWidget *> TabStops::inReadingOrder(QWidget *root)
{
    QList<QWidget *> stops;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (isTabStop(child, root))
            stops.append(child);
    }
    // Pairs where neither reads first keep findChildren's order.
    std::stable_sort(stops.begin(), stops.end(), [root](const QWidget *a, const QWidget *b) {
        return readsBefore(a, b, root);
    });
    return stops;
}
