/*
 * Keeps a progress value, repaints on each change, and paints by having ZVProgressLabel draw the
 * ring aspect-fitted into the whole widget.
 */
#include "kit/ZVProgressView.h"

#include "kit/ZVProgressLabel.h"

#include <QPainter>

ZVProgressView::ZVProgressView(QWidget *parent)
    : QWidget(parent)
{}

void ZVProgressView::setProgressValue(double value)
{
    m_progressValue = value;
    update();
}

void ZVProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ZVProgressLabel::drawRingProgress(
            &painter, rect(), ZVProgressLabel::ResizingBehavior::AspectFit, m_progressValue);
}
