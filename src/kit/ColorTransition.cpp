/*
 * Keeps one target colour and a QVariantAnimation that shows the way to it; each animation step,
 * new target or stop emits changed, which repaints the owner.
 */
#include "kit/ColorTransition.h"

ColorTransition::ColorTransition(QObject *parent)
    : QObject(parent)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &ColorTransition::changed);
}

bool ColorTransition::animateTo(const QColor &color, double durationSeconds)
{
    if (m_value && *m_value == color)
        return false;
    m_animation.stop();
    // Seconds become whole milliseconds, so 0.25 gives 250; zero or less sets the colour at once
    // without animating.
    const int durationMs = durationSeconds > 0 ? qRound(durationSeconds * 1000.0) : 0;
    if (durationMs > 0) {
        // Starting from nothing fades the colour in rather than jumping from black.
        QColor start = m_value.value_or(QColor(color.red(), color.green(), color.blue(), 0));
        m_animation.setStartValue(start);
        m_animation.setEndValue(color);
        m_animation.setDuration(durationMs);
        // The target is stored before the animation starts, so value() already reports the new
        // colour.
        m_value = color;
        m_animation.start();
    } else {
        m_value = color;
    }
    emit changed();
    return true;
}

void ColorTransition::stop()
{
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        emit changed();
    }
}

QColor ColorTransition::presented() const
{
    if (isRunning())
        return m_animation.currentValue().value<QColor>();
    return m_value.value_or(QColor());
}

bool ColorTransition::isRunning() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}
