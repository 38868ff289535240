#pragma once

#include "screens/TaskRowDelegate.h"

// What a convert-video row asks of its screen beyond the common row calls: its track choices.
class ConvertVideoTaskDelegate : public virtual TaskRowDelegate
{
public:
    // itemIndex is the chosen item of the row's pop-up, separators counted.
    virtual void changeAudioTrack(qsizetype row, qsizetype itemIndex) = 0;
    virtual void changeSubtitleTrack(qsizetype row, qsizetype itemIndex) = 0;
    // Asks for a subtitle file and makes it the task's subtitle.
    virtual void addExternalSubtitle(qsizetype row) = 0;
};
