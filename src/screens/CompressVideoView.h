#pragma once

#include "screens/ConvertVideoView.h"

using CompressVideoViewDelegate = TaskDropViewDelegate;

// The compress-video screen's drop zone; it takes and leaves out exactly what the convert-video
// zone does.
class CompressVideoView : public ConvertVideoView
{
    Q_OBJECT
public:
    explicit CompressVideoView(QWidget *parent = nullptr);
};
