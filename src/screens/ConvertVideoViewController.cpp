/*
 * Defines the convert-video page: its traits, its row type, its failure text and the track choices
 * its rows report. Audio and subtitle choices are stored as the chosen pop-up item index on the
 * task's video properties, through one shared routine that calls readyForNewChoice and redraws the
 * row as Ready when that changed the status. An external subtitle file is picked in a chooser and
 * is either appended to the video's list and the pop-up or, when its path is already listed,
 * mapped back to its existing item.
 */
#include "screens/ConvertVideoViewController.h"

#include "engine/ZVConverterManager.h"
#include "kit/LocKey.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "platform/FileChooser.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoView.h"

#include <QFileInfo>

TaskScreenTraits ConvertVideoViewController::convertVideoTraits()
{
    TaskScreenTraits traits;
    traits.type = ZVTaskType::ConvertVideo;
    traits.audio = false;
    traits.loadingMessageKey = QStringLiteral("HUDMsg.LoadingVideo");
    traits.addedConsolePrefix = QStringLiteral("added convert video: ");
    traits.reportConsolePrefix = QStringLiteral("Video Convert");
    traits.eventPrefix = QStringLiteral("Convert_Video");
    traits.succeedNotificationKey = QStringLiteral("Notification.ConvertVideo.Succeed");
    traits.failedMessageKey = QStringLiteral("HUDMsg.ConvertFailed");
    traits.deleteOriginalSettingKey = SettingsKey::DeleteConvertOriginalFile;
    traits.formatEditedName = ZVNotificationName::VideoFormatEdited;
    traits.generalFormatEditedName = ZVNotificationName::VideoGeneralFormatEdited;
    return traits;
}

ConvertVideoViewController::ConvertVideoViewController(QWidget *parent)
    : TaskViewController(convertVideoTraits(), new ConvertVideoView, parent)
{
    setupTaskTable();
}

ConvertVideoView *ConvertVideoViewController::convertVideoView() const
{
    // The cast relies on the constructor having handed the base a ConvertVideoView.
    return static_cast<ConvertVideoView *>(dropView());
}

ConvertVideoTableCellView *ConvertVideoViewController::convertVideoRow(qsizetype index) const
{
    // Null when the row has no view or its view is not a convert-video row.
    return qobject_cast<ConvertVideoTableCellView *>(rowView(index));
}

TaskTableCellView *ConvertVideoViewController::createTaskCell()
{
    return new ConvertVideoTableCellView;
}

QString ConvertVideoViewController::failureMessage(const ZVTask &task) const
{
    // For example, an audio target from a video without an audio stream, or without video
    // properties, gets the no-audio-track message instead of the general one.
    const bool noAudio = !task.media.video || !task.media.video->hasAudioStream;
    if (task.format.type == ZVFormatType::AudioFormat && noAudio)
        return qtTrId("HUDMsg.ConvertFailedNoAudioTrack");
    return qtTrId("HUDMsg.ConvertFailed");
}

void ConvertVideoViewController::applyTrackChoice(qsizetype row,
                                                  qint64 ZVVideo::*choice,
                                                  qsizetype itemIndex)
{
    // Out-of-range rows are ignored, so a stale report cannot touch another list.
    if (row < 0 || row >= tasks().size())
        return;
    ZVTask &task = tasks()[row];
    // Choosing the item already stored changes nothing, so a finished task keeps its status.
    if (task.media.video && task.media.video.value().*choice == itemIndex)
        return;
    const ZVTaskStatus before = task.status;
    readyForNewChoice(task);
    // The row is redrawn only when readyForNewChoice really changed the status.
    if (task.status != before) {
        if (TaskTableCellView *cell = rowView(row))
            cell->applyTaskStatus(ZVTaskStatus::Ready, task.format.type);
    }
    // Without video properties the status may still be reset, but no choice is stored.
    if (task.media.video)
        task.media.video.value().*choice = itemIndex;
}

void ConvertVideoViewController::changeAudioTrack(qsizetype row, qsizetype itemIndex)
{
    applyTrackChoice(row, &ZVVideo::selectedAudioTrack, itemIndex);
}

void ConvertVideoViewController::changeSubtitleTrack(qsizetype row, qsizetype itemIndex)
{
    applyTrackChoice(row, &ZVVideo::selectedSubtitleTrack, itemIndex);
}

void ConvertVideoViewController::addExternalSubtitle(qsizetype row)
{
    if (row < 0 || row >= tasks().size())
        return;
    // The id is kept because the row index may be stale once the chooser closes.
    const QString taskId = tasks().at(row).id;
    FileChooserRequest request;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    request.allowedExtensions
            = {QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa")};
    const std::optional<QList<QUrl>> chosen = fileChooser().chooseFiles(request);
    // The list may have changed while the chooser was open.
    const std::optional<qsizetype> index = convertManager().indexOfTask(taskType(), taskId);
    ConvertVideoTableCellView *cell = index ? convertVideoRow(*index) : nullptr;
    if (!index)
        return;
    ZVTask &task = tasks()[*index];
    // The pop-up was left on its add-file item; a cancelled chooser puts it back on the stored
    // choice, or on item 0 without video properties.
    if (!chosen || chosen->isEmpty()) {
        if (cell)
            cell->selectSubtitleItem(task.media.video ? task.media.video->selectedSubtitleTrack
                                                      : 0);
        return;
    }
    if (!task.media.video)
        return;
    ZVVideo &video = *task.media.video;
    const QString path = chosen->first().toLocalFile();
    const QString name = QFileInfo(path).fileName();
    qsizetype listed = -1;
    // With duplicate paths the last matching entry wins.
    for (qsizetype k = 0; k < video.externalSubs.size(); ++k) {
        if (video.externalSubs.at(k).path == path)
            listed = k;
    }
    qsizetype choice = 0;
    if (listed < 0) {
        // Without a visible row no item can be inserted, so nothing is stored and the list keeps
        // its shape.
        if (!cell)
            return;
        choice = cell->insertSubtitleItem(name);
        ZVSubtitle subtitle;
        subtitle.name = name;
        subtitle.isBitmap = false;
        subtitle.isInternal = false;
        subtitle.path = path;
        video.externalSubs.append(subtitle);
    } else {
        const qsizetype n = video.internalSubs.size();
        // External items follow the header items and internal subtitles: with 3 text subtitles,
        // All, None, separator and items 3 to 5 come first, so external item 1 is 6 + 1 = 7; with
        // a bitmap subtitle All is absent and the first external is n + 2.
        const qsizetype firstExternal = n == 0 ? 2 : (video.hasBitmapSub ? n + 2 : n + 3);
        choice = firstExternal + listed;
    }
    // As in applyTrackChoice, a new choice readies the task and redraws the row only when its
    // status changed.
    if (choice != video.selectedSubtitleTrack) {
        const ZVTaskStatus before = task.status;
        readyForNewChoice(task);
        if (task.status != before && cell)
            cell->applyTaskStatus(ZVTaskStatus::Ready, task.format.type);
    }
    video.selectedSubtitleTrack = choice;
    if (cell)
        cell->selectSubtitleItem(choice);
}
