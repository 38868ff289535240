#pragma once

#include <QScrollArea>

// A scroll area whose wheel scrolling can be switched off; the wheel then goes on to the
// enclosing views, nearest first (an outer scroll area scrolls instead). Scroll bars and other
// input keep working.
class DisablableScrollView : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool wheelEnabled READ isWheelEnabled WRITE setWheelEnabled)
public:
    explicit DisablableScrollView(QWidget *parent = nullptr)
        : QScrollArea(parent)
    {}

    bool isWheelEnabled() const { return m_isEnabled; }
    void setWheelEnabled(bool enabled) { m_isEnabled = enabled; }

    // Hands a wheel event that from does not use to its enclosing widgets, nearest first, up to
    // its window; true when one of them took it (the event is then accepted).
    static bool passWheelOn(QWidget *from, QWheelEvent *event);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_isEnabled = true;
};
