/*
 * Gives the picker's audio tab a format tab view fixed to audio formats.
 */
#pragma once

#include "formats/FormatTabView.h"

// The picker's audio tab.
class AudioFormatView : public FormatTabView
{
    Q_OBJECT
public:
    explicit AudioFormatView(QWidget *parent = nullptr)
        : FormatTabView(ZVFormatType::AudioFormat, parent)
    {}
};
