/*
 * A menu-coloured bar whose controls line up left to right.
 */
#pragma once

#include "kit/NamedColorView.h"

#include <QHBoxLayout>

// A horizontal row of controls on the menu colour.
class ActionNSView : public NamedColorView
{
    Q_OBJECT
public:
    explicit ActionNSView(QWidget *parent = nullptr)
        : NamedColorView(QStringLiteral("ColorMenuBG"), parent)
    {
        // Eight units of side margin and spacing, none above or below; addArrangedSubview relies
        // on this layout staying installed.
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(8);
    }

    void addArrangedSubview(QWidget *view)
    {
        static_cast<QHBoxLayout *>(layout())->addWidget(view);
    }
};
