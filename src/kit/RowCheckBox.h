#pragma once

#include "kit/FocusRing.h"

#include <QCheckBox>

// The check box of a list row. A list that lets its page show through clears its palette, and a
// plain check box inherits that and loses its frame and fill; this one keeps the application's
// opaque colours, so its box shows whether it is ticked or not. Its box has a border that stands
// out from the row, and a ring while it has the keyboard focus.
class RowCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit RowCheckBox(QWidget *parent = nullptr);

    // The colour of the box's border.
    QColor borderColor() const;
    // Where the box is painted, inside the room the focus ring takes around it.
    QRect boxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void takeApplicationColors();

    // Room around the box for the focus ring.
    static constexpr int kRingRoom = int(FocusRing::kWidth);
};
