#pragma once

#include <QLinearGradient>
#include <QStyledItemDelegate>

#include <optional>

// Paints a left-menu row's background: the selection as a left-to-right gradient between the
// named colours "ColorMenuGradientStart" and "ColorMenuGradientEnd", nothing otherwise. The row's
// contents are its LeftMenuCellView.
class LeftMenuTableRowView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The selection's fill for a row rectangle; empty when a colour is missing.
    static std::optional<QLinearGradient> selectionGradient(const QRectF &rect);
};
