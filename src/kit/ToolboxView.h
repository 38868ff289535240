/*
 * A NamedColorView that paints itself in the named colour "ColorMainBG".
 */
#pragma once

#include "kit/NamedColorView.h"

// The toolbox page's background.
class ToolboxView : public NamedColorView
{
    Q_OBJECT
public:
    explicit ToolboxView(QWidget *parent = nullptr)
        : NamedColorView(QStringLiteral("ColorMainBG"), parent)
    {}
};
