/*
 * Draws a horizontal slider's bar itself and leaves the knob, tick marks and vertical sliders to
 * the style. initStyleOption shrinks the style's rectangle by kRingRoom on every side, so the
 * style's layout, barRect and paintEvent all place the groove and knob inside a margin that the
 * focus ring can use. The size hints add the same margin back. paintEvent fills one rounded
 * outline twice under complementary clips, split at the knob's left edge. It then has the style
 * draw only the handle and ticks, and paints the focus ring last.
 */
#include "kit/ZVSliderCell.h"

#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

// Thickness of the drawn bar, centred vertically inside the style's groove.
constexpr qreal kBarHeight = 4;
// The conversion to int truncates, so a fractional ring width leaves a margin of whole pixels
// only.
constexpr int kRingRoom = int(FocusRing::kWidth);

} // namespace

ZVSliderCell::ZVSliderCell(QWidget *parent)
    : ZVSliderCell(Qt::Horizontal, parent)
{}

ZVSliderCell::ZVSliderCell(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{}

void ZVSliderCell::setBarRadius(qreal radius)
{
    m_barRadius = radius;
    update();
}

// Keeps the groove's horizontal extent and swaps its height for kBarHeight centred in it; a groove
// with top 10 and height 20 gives a bar with top 18 and height 4.
QRectF ZVSliderCell::barRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove
            = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    return QRectF(groove.left(),
                  groove.top() + (groove.height() - kBarHeight) / 2,
                  groove.width(),
                  kBarHeight);
}

QSize ZVSliderCell::sizeHint() const
{
    // The ring's room is added on both sides of each dimension, so a kRingRoom of 3 makes the hint
    // 6 pixels wider and 6 taller.
    return QSlider::sizeHint() + QSize(2 * kRingRoom, 2 * kRingRoom);
}

QSize ZVSliderCell::minimumSizeHint() const
{
    return QSlider::minimumSizeHint() + QSize(2 * kRingRoom, 2 * kRingRoom);
}

void ZVSliderCell::initStyleOption(QStyleOptionSlider *option) const
{
    QSlider::initStyleOption(option);
    // Because QSlider builds its option through this override, every layout query of the style
    // sees the inset rectangle, not only the painting here.
    option->rect.adjust(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
}

void ZVSliderCell::paintEvent(QPaintEvent *event)
{
    // Vertical sliders skip the custom bar; only the ring is drawn over the style's own painting.
    if (orientation() != Qt::Horizontal) {
        QSlider::paintEvent(event);
        if (FocusRing::isShown(this)) {
            QPainter painter(this);
            FocusRing::paint(painter, QRectF(rect()), kRingRoom);
        }
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob
            = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QRectF bar = barRect();
    // Rounding the knob's x makes the boundary between the two colours fall on a whole pixel.
    const qreal k = std::round(knob.x());
    QPainterPath outline;
    // The same outline is used for both fills, so the bar's rounded ends belong to whichever part
    // covers them.
    outline.addRoundedRect(bar, m_barRadius, m_barRadius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString leftName
            = isEnabled() ? QStringLiteral("ColorSelected") : QStringLiteral("ColorSlider");
    // NamedColors::color yields no value for an unknown name, and that part of the bar is then
    // left unfilled.
    if (const auto left = NamedColors::color(leftName)) {
        // save and restore keep each clip from reaching the next fill or the style's drawing of
        // the knob.
        painter.save();
        painter.setClipRect(QRectF(bar.x(), bar.y(), k, bar.height()));
        painter.fillPath(outline, *left);
        painter.restore();
    }
    if (const auto right = NamedColors::color(QStringLiteral("ColorSlider"))) {
        painter.save();
        painter.setClipRect(QRectF(bar.x() + k, bar.y(), bar.width() - k, bar.height()));
        painter.fillPath(outline, *right);
        painter.restore();
    }

    // Only the handle (and ticks, when set) are requested, so the style does not paint its own
    // groove over the bar.
    option.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    // The ring is painted last so it lies above the knob.
    if (FocusRing::isShown(this))
        FocusRing::paint(painter, QRectF(rect()), kRingRoom);
}
