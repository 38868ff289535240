/*
 * Paints each list row as a bold name over up to two lines of detail texts, with a named selection
 * color and a keyboard focus ring. install sets up a list with single selection and no frame, and
 * gives it this delegate as a child. The detail texts come from each item's kDetailsRole string
 * list. sizeHint fixes every row at kRowHeight, which the split between name and details relies
 * on.
 */
#include "formats/FormatRowDelegate.h"

#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QAbstractItemView>
#include <QPainter>

FormatRowDelegate::FormatRowDelegate(const QString &selectionColorName, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_selectionColorName(selectionColorName)
{}

void FormatRowDelegate::install(QAbstractItemView *list, const QString &selectionColorName)
{
    // The list is the delegate's parent, so the delegate is destroyed together with the list.
    list->setItemDelegate(new FormatRowDelegate(selectionColorName, list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::NoFrame);
    FocusRing::showOnKeys(list);
}

void FormatRowDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        // If the name gives no color, the palette's highlight color is used.
        const QColor fill = NamedColors::color(m_selectionColorName)
                                    .value_or(option.palette.color(QPalette::Highlight));
        painter->fillRect(option.rect, fill);
    }
    // The ring is drawn only while FocusRing shows it for this widget. It is inset 2 pixels with a
    // radius of 4.
    if ((option.state & QStyle::State_HasFocus) && FocusRing::isShown(option.widget))
        FocusRing::paint(*painter, QRectF(option.rect).adjusted(2, 2, -2, -2), 4);
    const QColor ink = selected ? QColor(Qt::white) : option.palette.color(QPalette::Text);
    // The text area is inset 12 pixels on the left and right and 6 pixels on the top and bottom.
    const QRect area = option.rect.adjusted(12, 6, -12, -6);
    const QStringList details = index.data(kDetailsRole).toStringList();

    QFont title = option.font;
    title.setBold(true);
    painter->setFont(title);
    painter->setPen(ink);
    // When there are details, the name takes the top half. For example, an area 60 high gives 30
    // for the name and 15 for each detail line.
    const int titleHeight = details.isEmpty() ? area.height() : area.height() / 2;
    painter->drawText(QRect(area.left(), area.top(), area.width(), titleHeight),
                      Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(
                              index.data().toString(), Qt::ElideMiddle, area.width()));
    if (!details.isEmpty()) {
        QFont small = option.font;
        // The details are drawn at 85% of the row's font size.
        small.setPointSizeF(option.font.pointSizeF() * 0.85);
        painter->setFont(small);
        painter->setPen(selected ? ink
                                 : NamedColors::color(QStringLiteral("ColorSecondaryText"))
                                           .value_or(option.palette.color(QPalette::Text)));
        // Two lines of up to three texts each.
        const int columns = 3;
        const int lineHeight = (area.height() - titleHeight) / 2;
        const int columnWidth = area.width() / columns;
        // Text i goes to column i % 3 on line i / 3, so four texts fill the first line and begin
        // the second. Each cell leaves a 6-pixel gap before the next column.
        for (int i = 0; i < details.size(); ++i) {
            const QRect cell(area.left() + (i % columns) * columnWidth,
                             area.top() + titleHeight + (i / columns) * lineHeight,
                             columnWidth - 6,
                             lineHeight);
            painter->drawText(
                    cell,
                    Qt::AlignVCenter | Qt::AlignLeft,
                    painter->fontMetrics().elidedText(details.at(i), Qt::ElideRight, cell.width()));
        }
    }
    // Restoring the painter undoes the font, pen and fill changes, so the next row starts clean.
    painter->restore();
}

QSize FormatRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Only the height is fixed, and the width comes from the base delegate.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}
