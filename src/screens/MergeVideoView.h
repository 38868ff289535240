#pragma once

#include "screens/ConvertVideoView.h"

using MergeVideoViewDelegate = TaskDropViewDelegate;

// The merge screen's drop zone: video files as on the convert-video page, refused while a merge
// runs, since the list is the merge being made.
class MergeVideoView : public ConvertVideoView
{
    Q_OBJECT
public:
    explicit MergeVideoView(QWidget *parent = nullptr);

    bool refusesDrops() const override;
};
