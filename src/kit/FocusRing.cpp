#include "kit/FocusRing.h"

#include "platform/NamedColors.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace {
class KeyUseWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *list = static_cast<QAbstractItemView *>(watched);
            if (!list->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
                list->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                list->viewport()->update();
            }
        }
        return false;
    }
};
} // namespace

bool FocusRing::isShown(const QWidget *widget)
{
    return widget && widget->hasFocus()
           && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void FocusRing::paint(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette)
{
    // The light line keeps the ring visible on controls filled with the accent.
    const QColor accent = NamedColors::color(QStringLiteral("ColorSelected"))
                                  .value_or(palette.color(QPalette::Highlight));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 2));
    painter.drawRoundedRect(rect, radius, radius);
    painter.setPen(QPen(palette.color(QPalette::Base), 1));
    const qreal inner = std::max<qreal>(0, radius - 1.5);
    painter.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), inner, inner);
    painter.restore();
}

void FocusRing::showOnKeys(QAbstractItemView *list)
{
    list->installEventFilter(new KeyUseWatcher(list));
}
