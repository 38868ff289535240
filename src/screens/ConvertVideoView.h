#pragma once

#include "screens/TaskDropView.h"

using ConvertVideoViewDelegate = TaskDropViewDelegate;

// The convert-video screen's drop zone: video files, less "vob" files in the restricted mode.
class ConvertVideoView : public TaskDropView
{
    Q_OBJECT
public:
    explicit ConvertVideoView(QWidget *parent = nullptr);

    bool isRefusedFile(const QUrl &url) const override;
};
