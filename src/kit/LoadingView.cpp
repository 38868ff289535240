/*
 * Keeps the overlay the size of its parent by filtering the parent's resize events, and accepts
 * mouse presses, releases and double clicks so they stop here instead of reaching the parent.
 */
#include "kit/LoadingView.h"

#include <QEvent>
#include <QMouseEvent>

LoadingView::LoadingView(QWidget *parent)
    : QWidget(parent)
{
    // Without a parent it neither sizes itself nor tracks anything.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

bool LoadingView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void LoadingView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadingView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
