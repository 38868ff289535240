#include "kit/DisablableScrollView.h"

#include <QApplication>
#include <QWheelEvent>

void DisablableScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_isEnabled) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (!passWheelOn(this, event))
        event->ignore();
}

bool DisablableScrollView::passWheelOn(QWidget *from, QWheelEvent *event)
{
    // Qt propagates only wheel events that came from the window system; hand it on explicitly so
    // that a forwarded or synthesised wheel reaches the enclosing views as well.
    for (QWidget *next = from->parentWidget(); next; next = next->parentWidget()) {
        QWheelEvent forwarded(next->mapFromGlobal(event->globalPosition()),
                              event->globalPosition(),
                              event->pixelDelta(),
                              event->angleDelta(),
                              event->buttons(),
                              event->modifiers(),
                              event->phase(),
                              event->inverted(),
                              event->source(),
                              event->pointingDevice());
        forwarded.ignore();
        QApplication::sendEvent(next, &forwarded);
        if (forwarded.isAccepted()) {
            event->accept();
            return true;
        }
        if (next->isWindow())
            break;
    }
    return false;
}
