#pragma once

#include "screens/TaskDropView.h"

using ConvertAudioViewDelegate = TaskDropViewDelegate;

// The convert-audio screen's drop zone: audio files, less copy-protected "m4p" files, which no
// converter can read.
class ConvertAudioView : public TaskDropView
{
    Q_OBJECT
public:
    explicit ConvertAudioView(QWidget *parent = nullptr);

    bool isRefusedFile(const QUrl &url) const override;
};
