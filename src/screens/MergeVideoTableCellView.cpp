/*
 * Builds a merge part's row from the common task row by hiding its check box, target column,
 * cancel button and start controls, and fills its source column with a title and a grid of four
 * properties. showTask copies the media's text and thumbnail into those widgets and then applies
 * the status with no format type. applyTaskStatus draws Ready itself and, for the other statuses
 * except Previewing, lets the base draw before hiding the controls a part has no use for.
 */
#include "screens/MergeVideoTableCellView.h"

#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/ZVProgressView.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

MergeVideoTableCellView::MergeVideoTableCellView(QWidget *parent)
    : TaskTableCellView(ZVTaskType::MergeVideo, parent)
{
    selectTaskBtn()->hide();
    hideTargetColumn();
    cancelBtn()->hide();
    startActionView()->hide();
    // The lower row keeps the card's 16:9 thumbnail inside its height.
    thumbnailImage()->parentWidget()->setFixedSize(128, 72);

    QWidget *source = sourceColumn()->parentWidget();
    m_videoName = makeTitleLabel(source);
    sourceColumn()->addWidget(m_videoName);
    m_videoFormat = makePropertyLabel(source);
    m_videoSize = makePropertyLabel(source);
    m_videoResolution = makePropertyLabel(source);
    m_videoDuration = makePropertyLabel(source);
    addPropertyGrid(sourceColumn(),
                    {m_videoFormat, m_videoSize, m_videoResolution, m_videoDuration});
    sourceColumn()->addStretch(1);
}

void MergeVideoTableCellView::showTask(const ZVTask &task, bool)
{
    const ZVMedia &media = task.media;
    m_videoName->setFullText(media.title);
    m_videoFormat->setText(media.ext);
    m_videoSize->setText(media.fileSizeString);
    // Without video properties the resolution shows the localized unknown text.
    m_videoResolution->setText(media.video ? media.video->resolutionString()
                                           : loc("Task.Media.Property.Unknown"));
    m_videoDuration->setText(media.durationString);
    showThumbnail(media.video);
    applyTaskStatus(task.status, std::nullopt);
}

void MergeVideoTableCellView::applyTaskStatus(ZVTaskStatus status,
                                              std::optional<ZVFormatType> formatType)
{
    switch (status) {
    // Previewing leaves the row as it is.
    case ZVTaskStatus::Previewing:
        return;
    // Ready is drawn here rather than by the base: no action view at all and an emptied progress
    // bar, the state after a cancelled or reset merge.
    case ZVTaskStatus::Ready:
        startActionView()->hide();
        runningActionView()->hide();
        statusActionView()->hide();
        progressView()->setProgressValue(0);
        return;
    default:
        TaskTableCellView::applyTaskStatus(status, formatType);
        // The frame's start, cancel and reveal controls have no place on a part.
        startActionView()->hide();
        cancelWaitingStackView()->hide();
        openFileStackView()->hide();
        return;
    }
}
