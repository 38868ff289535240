#pragma once

#include "screens/TaskRowDelegate.h"
#include "screens/TaskTableCellView.h"

class ElidedLabel;

// A merge row asks its screen only to delete its part.
using MergeVideoTaskDelegate = TaskRowDelegate;

// One part of the merge list: the thumbnail with its play button, the source's name, extension,
// size, resolution and duration, the part's status or its progress while it is transcoded, and
// the delete button. No check box, no format and no start, cancel or preview: the whole list is
// merged from the main screen.
class MergeVideoTableCellView : public TaskTableCellView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 106;

    explicit MergeVideoTableCellView(QWidget *parent = nullptr);

    void showTask(const ZVTask &task, bool selected) override;
    void applyTaskStatus(ZVTaskStatus status, std::optional<ZVFormatType> formatType) override;

    ElidedLabel *videoName() const { return m_videoName; }
    QLabel *videoFormat() const { return m_videoFormat; }
    QLabel *videoSize() const { return m_videoSize; }
    QLabel *videoResolution() const { return m_videoResolution; }
    QLabel *videoDuration() const { return m_videoDuration; }

protected:
    // A part is transcoded by the merge run, never by its row.
    qint64 startSession(const QString &, qsizetype, const ZVTask &, bool) override { return -1; }
    void recordStartEvents(const ZVTask &) override {}
    bool supportsPreview() const override { return false; }

private:
    ElidedLabel *m_videoName = nullptr;
    QLabel *m_videoFormat = nullptr;
    QLabel *m_videoSize = nullptr;
    QLabel *m_videoResolution = nullptr;
    QLabel *m_videoDuration = nullptr;
};
