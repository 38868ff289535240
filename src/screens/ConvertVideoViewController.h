#pragma once

#include "screens/ConvertVideoTaskDelegate.h"
#include "screens/TaskViewController.h"

class ConvertVideoTableCellView;
class ConvertVideoView;

// The convert-video page: video files become convert-video tasks; each row also chooses the
// source's audio tracks and subtitle, an external subtitle file included.
class ConvertVideoViewController : public TaskViewController, public ConvertVideoTaskDelegate
{
    Q_OBJECT
public:
    static TaskScreenTraits convertVideoTraits();

    explicit ConvertVideoViewController(QWidget *parent = nullptr);

    ConvertVideoView *convertVideoView() const;
    ConvertVideoTableCellView *convertVideoRow(qsizetype index) const;

    // ConvertVideoTaskDelegate
    void changeAudioTrack(qsizetype row, qsizetype itemIndex) override;
    void changeSubtitleTrack(qsizetype row, qsizetype itemIndex) override;
    void addExternalSubtitle(qsizetype row) override;

protected:
    TaskTableCellView *createTaskCell() override;
    QString failureMessage(const ZVTask &task) const override;

private:
    // Stores a new track choice; a finished or failed task whose source is still there can then
    // run again and shows Ready.
    void applyTrackChoice(qsizetype row, qint64 ZVVideo::*choice, qsizetype itemIndex);
};
