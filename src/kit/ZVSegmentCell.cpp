/*
 * A segmented control holding a label and an enabled flag per segment and one selected index, -1
 * for none. Segments share the width left after a small inset at each side; painting fills each
 * segment's shape, rounded only at the outer ends, and writes its label. A click or an arrow key
 * picks an enabled segment, selects it and emits segmentClicked. segmentFrame is the one geometry
 * that painting, hit testing and the focus ring all use.
 */
#include "kit/ZVSegmentCell.h"

#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kCornerRadius = 4;
constexpr qreal kSideInset = 2;

// Traces r clockwise from the top-left, rounding the corners of the chosen sides with
// kCornerRadius and leaving the others square; Qt arcs start at the given angle, and a negative
// sweep runs clockwise.
QPainterPath sideRoundedRect(const QRectF &r, bool roundLeft, bool roundRight)
{
    const qreal d = 2 * kCornerRadius;
    QPainterPath path;
    if (roundLeft) {
        path.moveTo(r.left(), r.top() + kCornerRadius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.moveTo(r.topLeft());
    }
    if (roundRight) {
        path.lineTo(r.right() - kCornerRadius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - kCornerRadius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
    }
    if (roundLeft) {
        path.lineTo(r.left() + kCornerRadius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

} // namespace

ZVSegmentCell::ZVSegmentCell(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void ZVSegmentCell::setSegmentCount(int count)
{
    // A negative count becomes 0. New segments get empty labels and are enabled, and a selection
    // past the new end is cleared.
    count = std::max(0, count);
    m_labels.resize(count);
    m_enabled.resize(count, true);
    if (m_selected >= count)
        m_selected = -1;
    updateGeometry();
    update();
}

void ZVSegmentCell::setLabel(const QString &label, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    m_labels[segment] = label;
    updateGeometry();
    update();
}

QString ZVSegmentCell::label(int segment) const
{
    // Out of range gives an empty string.
    return m_labels.value(segment);
}

void ZVSegmentCell::setSegmentEnabled(bool enabled, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    m_enabled[segment] = enabled;
    update();
}

bool ZVSegmentCell::isSegmentEnabled(int segment) const
{
    // Out of range reads as disabled.
    return m_enabled.value(segment, false);
}

void ZVSegmentCell::setSelectedSegment(int segment)
{
    // -1 is accepted and clears the selection.
    if (segment < -1 || segment >= segmentCount())
        return;
    m_selected = segment;
    update();
}

QRectF ZVSegmentCell::segmentFrame(int segment) const
{
    const int count = segmentCount();
    if (segment < 0 || segment >= count)
        return {};
    // A 206 px widget with 3 segments gives (206 - 4) / 3 = 67.33 each, at x 2, 69.33 and 136.67.
    const qreal width = (this->width() - 2 * kSideInset) / count;
    return QRectF(kSideInset + segment * width, 0, width, height());
}

QPainterPath ZVSegmentCell::segmentShape(int segment, int count, const QRectF &frame)
{
    const qreal x = frame.x();
    const qreal y = frame.y();
    const qreal w = frame.width();
    const qreal h = frame.height();
    // The first shape reaches 2 further left, the last is shifted 1 right and ends 2 past its
    // frame, and middle ones are 1 wider, so neighbours overlap with no seam.
    if (segment == 0)
        return sideRoundedRect(QRectF(x - 2, y, w + 2, h), true, false);
    if (segment == count - 1)
        return sideRoundedRect(QRectF(x + 1, y, w + 1, h), false, true);
    QPainterPath path;
    path.addRect(QRectF(x, y, w + 1, h));
    return path;
}

QSize ZVSegmentCell::sizeHint() const
{
    int width = 0;
    for (const QString &label : m_labels)
        width = std::max(width, fontMetrics().horizontalAdvance(label) + 24);
    // Every segment is as wide as the widest label plus 24: labels of 40 and 60 px in 3 segments
    // give 84 * 3 + 4 = 256.
    return QSize(int(width * segmentCount() + 2 * kSideInset), fontMetrics().height() + 10);
}

void ZVSegmentCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = segmentCount();
    const QColor selectedColor = NamedColors::color(QStringLiteral("ColorSelected"))
                                         .value_or(palette().color(QPalette::Highlight));
    const QColor cellColor = NamedColors::color(QStringLiteral("ColorTableCellBG"))
                                     .value_or(palette().color(QPalette::Base));
    for (int i = 0; i < count; ++i) {
        const QRectF frame = segmentFrame(i);
        const bool selected = i == m_selected;
        painter.fillPath(segmentShape(i, count, frame), selected ? selectedColor : cellColor);
        // A segment that cannot be chosen is quieter, yet still reads as text.
        const bool quiet = !isEnabled() || !m_enabled[i];
        QColor text = selected ? QColor(Qt::white) : palette().color(QPalette::WindowText);
        // An unselected quiet label takes the secondary text colour if it is named; a selected one
        // is white at 60% alpha.
        if (quiet && !selected)
            text = NamedColors::color(QStringLiteral("ColorSecondaryText")).value_or(text);
        else if (quiet)
            text.setAlphaF(0.6f);
        painter.setPen(text);
        painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_labels[i]);
    }
    // The ring marks the selected segment only, so with no selection there is none.
    if (hasFocus() && FocusRing::isShown(this) && m_selected >= 0)
        FocusRing::paint(painter, segmentFrame(m_selected), kCornerRadius);
}

int ZVSegmentCell::segmentAt(const QPointF &point) const
{
    for (int i = 0; i < segmentCount(); ++i) {
        // A point on the edge two frames share hits the lower index.
        if (segmentFrame(i).contains(point))
            return i;
    }
    return -1;
}

void ZVSegmentCell::mousePressEvent(QMouseEvent *event)
{
    const int segment = segmentAt(event->position());
    // Other buttons, clicks outside every segment and disabled segments are ignored, so they go on
    // to the parent.
    if (event->button() != Qt::LeftButton || segment < 0 || !m_enabled[segment]) {
        event->ignore();
        return;
    }
    setSelectedSegment(segment);
    emit segmentClicked(segment);
}

void ZVSegmentCell::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        step = -1;
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        step = 1;
    // Any modifier but the keypad one, such as Shift+Left, goes to QWidget.
    if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The next segment that can be chosen, as a click on it would.
    for (int i = m_selected + step; i >= 0 && i < segmentCount(); i += step) {
        if (m_enabled[i]) {
            setSelectedSegment(i);
            emit segmentClicked(i);
            break;
        }
    }
    event->accept();
}
