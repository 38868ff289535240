#pragma once

#include <QSpinBox>

// A bare up/down control: the value is shown by a label or field next to it, so the spin box's
// own text is hidden. Arrows, keys and the wheel step it within its range.
class PreferenceStepper : public QSpinBox
{
    Q_OBJECT
public:
    PreferenceStepper(int minimum, int maximum, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
