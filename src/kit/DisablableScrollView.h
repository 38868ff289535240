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

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_isEnabled = true;
};
