/*
 * Picker tab that is a FormatTabView fixed to the video format kind.
 */
#pragma once

#include "formats/FormatTabView.h"

// The picker's video tab.
class VideoFormatView : public FormatTabView
{
    Q_OBJECT
public:
    explicit VideoFormatView(QWidget *parent = nullptr)
        : FormatTabView(ZVFormatType::VideoFormat, parent)
    {}
};
