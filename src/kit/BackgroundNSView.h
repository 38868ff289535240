#pragma once

#include "kit/NamedColorView.h"

// Header and footer bars and the editors' centre panel.
class BackgroundNSView : public NamedColorView
{
    Q_OBJECT
public:
    explicit BackgroundNSView(QWidget *parent = nullptr)
        : NamedColorView(QStringLiteral("ColorHeaderFooterBG"), parent)
    {}
};
