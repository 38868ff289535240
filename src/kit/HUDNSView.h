#pragma once

#include "kit/NamedColorView.h"

// The root view of every message HUD; hideHUD recognises HUDs by this class.
class HUDNSView : public NamedColorView
{
    Q_OBJECT
public:
    explicit HUDNSView(QWidget *parent = nullptr)
        : NamedColorView(QStringLiteral("ColorHUDBG"), parent)
    {}
};
