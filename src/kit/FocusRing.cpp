/*
 * Implements the focus ring. isShown draws it only while the widget has focus and its window
 * carries Qt::WA_KeyboardFocusChange. paint strokes two concentric rounded bands. showOnKeys adds
 * a filter that sets that attribute on the list's first key press.
 */
#include "kit/FocusRing.h"

#include "platform/NamedColors.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
class KeyUseWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    // On the first key press it marks the window and repaints the viewport so the current row
    // draws its ring; returning false leaves the key to the list.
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

void FocusRing::paint(QPainter &painter, const QRectF &outer, qreal radius)
{
    // Both colours are opaque and fixed: a ring that took a colour from the palette vanished on
    // rows, whose palette is transparent.
    const QColor accent = NamedColors::color(QStringLiteral("ColorSelected"))
                                  .value_or(QColor(0x3A, 0x7C, 0xA5));
    // With kWidth 4 each band is 2 wide. The pen is centred on the path, so inset 1 covers the
    // outer 0–2 in accent and inset 3 covers 2–4 in white.
    constexpr qreal band = kWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An opacity set earlier on the painter must not fade the ring; restore() brings it back.
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    for (const auto &[inset, color] :
         {std::pair{band / 2, accent}, std::pair{band * 1.5, QColor(Qt::white)}}) {
        // The corner radius shrinks with the inset so the bands stay parallel, clamped at 0 for
        // small radii.
        const qreal r = std::max<qreal>(0, radius - inset);
        painter.setPen(QPen(color, band));
        painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), r, r);
    }
    painter.restore();
}

void FocusRing::showOnKeys(QAbstractItemView *list)
{
    // The watcher is parented to the list and is deleted with it.
    list->installEventFilter(new KeyUseWatcher(list));
}
