#pragma once

#include <QSlider>

// A slider whose bar is drawn in the application's colours: the stretch left of the knob in the
// accent ("ColorSelected"; "ColorSlider" when disabled), the rest in "ColorSlider", both parts
// sharing one rounded outline. The knob is the style's own. Vertical sliders keep the style's
// drawing. The keyboard focus shows as the application's ring around the whole slider, in room
// kept free for it at the edges.
class ZVSliderCell : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(qreal barRadius READ barRadius WRITE setBarRadius)
public:
    explicit ZVSliderCell(QWidget *parent = nullptr);
    explicit ZVSliderCell(Qt::Orientation orientation, QWidget *parent = nullptr);

    qreal barRadius() const { return m_barRadius; }
    void setBarRadius(qreal radius);
    // The bar's rectangle in the slider's coordinates.
    QRectF barRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The style lays the bar and the knob out inside the ring's room, for drawing and for the
    // mouse alike.
    void initStyleOption(QStyleOptionSlider *option) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_barRadius = 2;
};
