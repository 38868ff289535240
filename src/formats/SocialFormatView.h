/*
 * Picker tab that is a FormatTabView fixed to the social format kind.
 */
#pragma once

#include "formats/FormatTabView.h"

// The picker's social tab.
class SocialFormatView : public FormatTabView
{
    Q_OBJECT
public:
    explicit SocialFormatView(QWidget *parent = nullptr)
        : FormatTabView(ZVFormatType::SocialFormat, parent)
    {}
};
