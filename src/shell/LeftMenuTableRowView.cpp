/*
 * Paints a left-menu row's background: the selection gradient on the selected row and an inset
 * focus ring when the row has keyboard focus. The base class is never called, so no item text or
 * default highlight is drawn.
 */
#include "shell/LeftMenuTableRowView.h"

#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QPainter>

std::optional<QLinearGradient> LeftMenuTableRowView::selectionGradient(const QRectF &rect)
{
    const auto start = NamedColors::color(QStringLiteral("ColorMenuGradientStart"));
    const auto end = NamedColors::color(QStringLiteral("ColorMenuGradientEnd"));
    if (!start || !end)
        return std::nullopt;
    // The gradient runs along the row's top edge, so the colour changes only from left to right;
    // for a row at x 0 that is 200 wide, it goes from x 0 to x 200.
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, *start);
    gradient.setColorAt(1, *end);
    return gradient;
}

void LeftMenuTableRowView::paint(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (option.state & QStyle::State_Selected) {
        if (const auto gradient = selectionGradient(option.rect))
            painter->fillRect(option.rect, *gradient);
    }
    // The ring is drawn 3 pixels inside the row's edges on every side.
    if ((option.state & QStyle::State_HasFocus) && FocusRing::isShown(option.widget))
        FocusRing::paint(*painter, QRectF(option.rect).adjusted(3, 3, -3, -3), 6);
}
