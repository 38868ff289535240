#pragma once

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

#include <optional>

// One animatable colour of a painted control. The target value is set at once; the animation
// only shows the change. Before the first value arrives nothing is shown.
class ColorTransition : public QObject
{
    Q_OBJECT
public:
    explicit ColorTransition(QObject *parent = nullptr);

    // Animates from the current target to the new colour over the duration; nothing happens when
    // the target already equals it. Returns whether anything changed.
    bool animateTo(const QColor &color, double durationSeconds);
    // Ends a running animation; the target value shows from then on.
    void stop();

    std::optional<QColor> value() const { return m_value; }
    // The colour to paint now: the animation's current value while it runs, else the target;
    // an invalid colour when no value was ever set.
    QColor presented() const;
    bool isRunning() const;

signals:
    void changed();

private:
    std::optional<QColor> m_value;
    QVariantAnimation m_animation;
};
