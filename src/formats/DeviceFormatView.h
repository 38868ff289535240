/*
 * Gives the picker's device tab a format tab view fixed to device formats.
 */
#pragma once

#include "formats/FormatTabView.h"

// The picker's device tab.
class DeviceFormatView : public FormatTabView
{
    Q_OBJECT
public:
    explicit DeviceFormatView(QWidget *parent = nullptr)
        : FormatTabView(ZVFormatType::DeviceFormat, parent)
    {}
};
