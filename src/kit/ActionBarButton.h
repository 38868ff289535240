#pragma once

#include "kit/FlatButton.h"

// A push button of the action bars and the task rows, coloured from the named colours:
// the accent style for the one main action of a bar, the plain style for the others.
class ActionBarButton : public FlatButton
{
    Q_OBJECT
public:
    enum class Style { Plain, Accent };

    ActionBarButton(Style style, const QString &imageName, QWidget *parent = nullptr);

    Style style() const { return m_style; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    Style m_style;
};
