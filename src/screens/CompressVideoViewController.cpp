/*
 * Sets up the compress-video screen. compressVideoTraits fills the settings the shared task
 * controller reads, and the constructor passes them to the base along with a new
 * CompressVideoView. createTaskCell makes every row a compress row. addFiles and failedFormatText
 * adjust the shared behaviour for this screen.
 */
#include "screens/CompressVideoViewController.h"

#include "kit/HUDNSView.h"
#include "kit/ZVMessageHUD.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "screens/CompressVideoTableCellView.h"
#include "screens/CompressVideoView.h"

TaskScreenTraits CompressVideoViewController::compressVideoTraits()
{
    TaskScreenTraits traits;
    traits.type = ZVTaskType::CompressVideo;
    traits.audio = false;
    traits.loadingMessageKey = QStringLiteral("HUDMsg.LoadingVideo");
    traits.addedConsolePrefix = QStringLiteral("added compress video: ");
    traits.reportConsolePrefix = QStringLiteral("Video Compress");
    traits.eventPrefix = QStringLiteral("Compress_Video");
    traits.succeedNotificationKey = QStringLiteral("Notification.CompressVideo.Succeed");
    traits.failedMessageKey = QStringLiteral("HUDMsg.CompressFailed");
    // Deleting originals after compressing reads its own setting, separate from the convert
    // setting the audio screen uses.
    traits.deleteOriginalSettingKey = SettingsKey::DeleteCompressOriginalFile;
    traits.formatEditedName = ZVNotificationName::VideoCompressEdited;
    return traits;
}

CompressVideoViewController::CompressVideoViewController(QWidget *parent)
    : TaskViewController(compressVideoTraits(), new CompressVideoView, parent)
{
    // Calling this in the derived constructor, not the base one, lets any virtual call it makes
    // reach this class's overrides.
    setupTaskTable();
}

CompressVideoView *CompressVideoViewController::compressVideoView() const
{
    // The constructor hands the base a CompressVideoView, which is what this static cast relies
    // on.
    return static_cast<CompressVideoView *>(dropView());
}

CompressVideoTableCellView *CompressVideoViewController::compressVideoRow(qsizetype index) const
{
    // The result is null when rowView gives null or the row there isn't a compress row.
    return qobject_cast<CompressVideoTableCellView *>(rowView(index));
}

TaskTableCellView *CompressVideoViewController::createTaskCell()
{
    return new CompressVideoTableCellView;
}

void CompressVideoViewController::addFiles(const QList<QUrl> &urls, bool someRefused)
{
    if (urls.isEmpty()) {
        if (someRefused) {
            hideHUD(dropView());
            showHUD(dropView(), qtTrId("HUDMsg.Copyrighted"), true);
        }
        return;
    }
    hideHUD(dropView());
    TaskViewController::addFiles(urls, someRefused);
}

QString CompressVideoViewController::failedFormatText(const ZVTask &task) const
{
    // Example: an "mp4" source with encoder "h264" gives "mp4:h264"; without video info the result
    // is "mp4:".
    return task.media.ext + QLatin1Char(':')
           + (task.media.video ? task.media.video->encoder : QString());
}
