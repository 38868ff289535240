#pragma once

#include "screens/TaskViewController.h"

class CompressVideoTableCellView;
class CompressVideoView;

// How a compress row calls its screen: the common row calls, nothing more.
using CompressVideoTaskDelegate = TaskRowDelegate;

// The compress-video page: video files become compress tasks, shown with their before and after
// columns; the compress editor's result goes to the task it was opened for. Its tasks share the
// video pool with the convert-video page.
class CompressVideoViewController : public TaskViewController
{
    Q_OBJECT
public:
    static TaskScreenTraits compressVideoTraits();

    explicit CompressVideoViewController(QWidget *parent = nullptr);

    CompressVideoView *compressVideoView() const;
    CompressVideoTableCellView *compressVideoRow(qsizetype index) const;

    // Without files there is no loading run: a refusal is only told.
    void addFiles(const QList<QUrl> &urls, bool someRefused) override;

protected:
    TaskTableCellView *createTaskCell() override;
    QString failedFormatText(const ZVTask &task) const override;
};
