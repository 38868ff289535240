/*
 * Builds a frameless spin box with its text field hidden and read-only, sized to fit just its
 * arrows.
 */
#include "shell/PreferenceStepper.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

PreferenceStepper::PreferenceStepper(int minimum, int maximum, QWidget *parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFrame(false);
    lineEdit()->setReadOnly(true);
    lineEdit()->hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PreferenceStepper::sizeHint() const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect up
            = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    // The width comes from the style's arrow, at least 16 pixels, plus 2. For example, a 12-pixel
    // arrow gives 18.
    const int width = qMax(up.width(), 16);
    return {width + 2, QSpinBox::sizeHint().height()};
}
