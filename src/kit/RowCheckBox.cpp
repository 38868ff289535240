/*
 * A check box that copies the application's fill and window brushes into its own palette at
 * construction and on every application palette change. It paints the style's check box inset by
 * the ring room, then draws its own one-pixel border over the indicator and, while the focus ring
 * is shown, a ring in the room that its size hints add.
 */
#include "kit/RowCheckBox.h"

#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QApplication>
#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

RowCheckBox::RowCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    takeApplicationColors();
}

void RowCheckBox::takeApplicationColors()
{
    // The style fills the box with Base and draws its frame from Window.
    const QPalette application = QApplication::palette(this);
    // Only these three roles are replaced; every other role keeps what the box already resolves
    // to.
    QPalette own = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::AlternateBase})
            own.setBrush(group, role, application.brush(group, role));
    }
    setPalette(own);
}

QColor RowCheckBox::borderColor() const
{
    return NamedColors::color(QStringLiteral("ColorControlBorder"))
            .value_or(palette().color(QPalette::WindowText));
}

void RowCheckBox::changeEvent(QEvent *event)
{
    QCheckBox::changeEvent(event);
    // A new light or dark palette brings new colours to keep.
    if (event->type() == QEvent::ApplicationPaletteChange)
        takeApplicationColors();
}

QSize RowCheckBox::sizeHint() const
{
    // The ring room is added on each side, so width and height each grow by twice kRingRoom.
    return QCheckBox::sizeHint() + QSize(2 * kRingRoom, 2 * kRingRoom);
}

QSize RowCheckBox::minimumSizeHint() const
{
    return QCheckBox::minimumSizeHint() + QSize(2 * kRingRoom, 2 * kRingRoom);
}

bool RowCheckBox::hitButton(const QPoint &pos) const
{
    // A click anywhere in the widget, ring room included, toggles the box.
    return rect().contains(pos);
}

QRect RowCheckBox::boxRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The same inset as in paintEvent, so this is the indicator that paintEvent draws.
    option.rect = rect().adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
}

void RowCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
    painter.drawControl(QStyle::CE_CheckBox, option);
    // The style's own frame is too faint to find the box on a white row.
    const QRect box = boxRect();
    // Dims only the added border and ring; the style has already drawn the disabled box itself.
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts a one-pixel pen on whole pixels, just inside the indicator.
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (FocusRing::isShown(this))
        FocusRing::paint(painter,
                         QRectF(box).adjusted(-kRingRoom, -kRingRoom, kRingRoom, kRingRoom),
                         kRingRoom);
}
