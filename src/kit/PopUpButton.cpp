#include "kit/PopUpButton.h"

#include "kit/DisablableScrollView.h"
#include "kit/FocusRing.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <QWheelEvent>

PopUpButton::PopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    // Reached by Tab or a click, never by the wheel passing over it.
    setFocusPolicy(Qt::StrongFocus);
}

int PopUpButton::titleWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    // The style draws the label a pixel in from either side of the field.
    return std::max(0, field.width() - 2);
}

QString PopUpButton::shownTitle() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, titleWidth());
}

QString PopUpButton::effectiveToolTip() const
{
    const QString title = currentText();
    return shownTitle() != title ? title : toolTip();
}

bool PopUpButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = effectiveToolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QComboBox::event(event);
}

void PopUpButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style's focus frame is a faint line that a dark look loses; the application's ring
    // takes its place.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0)
        option.currentText = shownTitle();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    // Inside the style's border: on that grey line the accent band would not stand out.
    if (FocusRing::isShown(this))
        FocusRing::paint(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 2);
}

void PopUpButton::wheelEvent(QWheelEvent *event)
{
    // An opened list takes the wheel itself; a closed button never changes by it.
    if (!DisablableScrollView::passWheelOn(this, event))
        event->ignore();
}
