#pragma once

#include "kit/NamedColorView.h"

// A title strip in the menu colour.
class TitleNSView : public NamedColorView
{
    Q_OBJECT
public:
    explicit TitleNSView(QWidget *parent = nullptr)
        : NamedColorView(QStringLiteral("ColorMenuBG"), parent)
    {}
};
