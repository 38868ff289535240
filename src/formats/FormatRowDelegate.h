#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the picker's lists: 60 high, the selection filled with a named colour, the
// first line in bold and, for preset rows, the detail texts in a small grey grid below it.
class FormatRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The texts under the first line, a QStringList.
    static constexpr int kDetailsRole = Qt::UserRole + 1;
    static constexpr int kRowHeight = 60;

    FormatRowDelegate(const QString &selectionColorName, QObject *parent = nullptr);
    // Gives a picker list its rows: single selection, this delegate, no frame.
    static void install(QAbstractItemView *list, const QString &selectionColorName);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_selectionColorName;
};
