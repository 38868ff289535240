#include "kit/ZVProgressLabel.h"

#include "platform/NamedColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kLineWidth = 3.5;
constexpr qreal kRadius = 19.5;
// The design puts the ring's centre 21.5 from the left and 21.5 from the bottom of the canvas;
// with y growing downwards that is 22.5 from the top.
constexpr QPointF kCentre(21.5, 44.0 - 21.5);
// Text box 9...30 from the bottom, its text nudged 1.5 upwards: from the top the box spans
// 14...35 and the text's middle sits at 23.
constexpr QRectF kTextBox(0, 14, 44, 21);
constexpr qreal kTextMiddle = 23.0;

QColor arcGreen()
{
    return QColor::fromRgbF(0.557f, 0.745f, 0.643f, 1.0f);
}

// The percentage in a deeper shade of the arc's green, so that it reads on the light row card
// (at least 4.5:1 on white); on the dark card the arc's own green reads well.
QColor percentColor()
{
    if (NamedColors::currentAppearance() == NamedColors::Appearance::Dark)
        return arcGreen();
    return QColor(0x2E, 0x6B, 0x4E);
}

QFont percentFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    font.setPixelSize(12);
    return font;
}

} // namespace

QRectF ZVProgressLabel::fitRect(ResizingBehavior behavior, const QRectF &rect, const QRectF &target)
{
    if (rect == target || target == QRectF())
        return rect;
    const qreal sx = std::abs(target.width() / rect.width());
    const qreal sy = std::abs(target.height() / rect.height());
    qreal scaleX = 1;
    qreal scaleY = 1;
    switch (behavior) {
    case ResizingBehavior::AspectFit:
        scaleX = scaleY = std::min(sx, sy);
        break;
    case ResizingBehavior::AspectFill:
        scaleX = scaleY = std::max(sx, sy);
        break;
    case ResizingBehavior::Stretch:
        scaleX = sx;
        scaleY = sy;
        break;
    case ResizingBehavior::Center:
        break;
    }
    QRectF result = rect.normalized();
    result.setWidth(result.width() * scaleX);
    result.setHeight(result.height() * scaleY);
    result.moveTo(target.left() + (target.width() - result.width()) / 2,
                  target.top() + (target.height() - result.height()) / 2);
    return result;
}

std::optional<QString> ZVProgressLabel::percentText(double progress)
{
    if (!std::isfinite(progress))
        return std::nullopt;
    const double clamped = std::clamp(progress, 0.0, 1.0);
    const auto whole = static_cast<qint64>(std::trunc(100.0 * clamped));
    return QString::number(whole) + QLatin1Char('%');
}

void ZVProgressLabel::drawRingProgress(QPainter *painter,
                                       const QRectF &frame,
                                       ResizingBehavior resizing,
                                       double progress)
{
    if (!painter || !painter->isActive())
        return;
    const std::optional<QColor> ringColor = NamedColors::color(QStringLiteral("ColorProgressFill"));
    const std::optional<QString> text = percentText(progress);
    if (!ringColor || !text)
        return;
    const double fraction = std::clamp(progress, 0.0, 1.0);

    painter->save();
    const QRectF canvas(0, 0, kCanvasSize, kCanvasSize);
    const QRectF fitted = fitRect(resizing, canvas, frame);
    painter->translate(fitted.topLeft());
    painter->scale(fitted.width() / kCanvasSize, fitted.height() / kCanvasSize);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const QFont font = percentFont();
    const qreal textHeight = QFontMetricsF(font)
                                     .boundingRect(QRectF(0, 0, kCanvasSize, 1e6),
                                                   Qt::AlignHCenter | Qt::TextWordWrap,
                                                   *text)
                                     .height();
    painter->save();
    painter->setClipRect(kTextBox, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(percentColor());
    painter->drawText(QRectF(0, kTextMiddle - textHeight / 2, kCanvasSize, textHeight),
                      Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                      *text);
    painter->restore();

    QPen pen(*ringColor, kLineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(kCentre, kRadius, kRadius);

    if (fraction > 0) {
        // Qt's angles run anticlockwise on screen: 90 is twelve o'clock, a negative sweep is
        // clockwise.
        QPainterPath arc;
        const QRectF circle(kCentre.x() - kRadius, kCentre.y() - kRadius, 2 * kRadius, 2 * kRadius);
        arc.arcMoveTo(circle, 90);
        arc.arcTo(circle, 90, -360.0 * fraction);
        pen.setColor(arcGreen());
        painter->strokePath(arc, pen);
    }
    painter->restore();
}
