/*
 * Fills the widget with a colour looked up by name on every paint, with rounded corners when a
 * radius is set. Palette changes trigger a repaint so the lookup runs again.
 */
#include "kit/NamedColorView.h"

#include "platform/NamedColors.h"

#include <QEvent>
#include <QPainter>

NamedColorView::NamedColorView(const QString &colorName, QWidget *parent)
    : QWidget(parent)
    , m_colorName(colorName)
{}

void NamedColorView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void NamedColorView::paintEvent(QPaintEvent *)
{
    const std::optional<QColor> color = NamedColors::color(m_colorName);
    // When the name has no colour, nothing is drawn.
    if (!color)
        return;
    QPainter painter(this);
    // A radius of 0 or less takes the plain fill.
    if (m_cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color);
        painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
    } else {
        painter.fillRect(rect(), *color);
    }
}

void NamedColorView::changeEvent(QEvent *event)
{
    // Repaints on palette changes so the next paint looks the colour up again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QWidget::changeEvent(event);
}
