/*
 * Sets up the convert-audio screen. convertAudioTraits fills the settings the shared task
 * controller reads, and the constructor passes them along with a new ConvertAudioView.
 * createTaskCell makes every row a convert-audio row, and rowPictureSize asks for pictures at the
 * album size. addFiles and failedFormatText adjust the shared behaviour for audio.
 */
#include "screens/ConvertAudioViewController.h"

#include "kit/HUDNSView.h"
#include "kit/ZVMessageHUD.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "screens/ConvertAudioTableCellView.h"
#include "screens/ConvertAudioView.h"

TaskScreenTraits ConvertAudioViewController::convertAudioTraits()
{
    TaskScreenTraits traits;
    traits.type = ZVTaskType::ConvertAudio;
    traits.audio = true;
    traits.loadingMessageKey = QStringLiteral("HUDMsg.LoadingAudio");
    traits.addedConsolePrefix = QStringLiteral("added convert audio: ");
    traits.reportConsolePrefix = QStringLiteral("Audio Convert");
    traits.eventPrefix = QStringLiteral("Convert_Audio");
    traits.succeedNotificationKey = QStringLiteral("Notification.ConvertAudio.Succeed");
    traits.failedMessageKey = QStringLiteral("HUDMsg.ConvertFailed");
    traits.deleteOriginalSettingKey = SettingsKey::DeleteConvertOriginalFile;
    traits.formatEditedName = ZVNotificationName::AudioFormatEdited;
    // Audio also names a general-format edit notification, which compressVideoTraits doesn't set.
    traits.generalFormatEditedName = ZVNotificationName::AudioGeneralFormatEdited;
    return traits;
}

ConvertAudioViewController::ConvertAudioViewController(QWidget *parent)
    : TaskViewController(convertAudioTraits(), new ConvertAudioView, parent)
{
    // Called from the derived constructor so any virtual call it makes reaches this class's
    // overrides.
    setupTaskTable();
}

ConvertAudioView *ConvertAudioViewController::convertAudioView() const
{
    // The constructor hands the base a ConvertAudioView, which is what this static cast relies on.
    return static_cast<ConvertAudioView *>(dropView());
}

ConvertAudioTableCellView *ConvertAudioViewController::convertAudioRow(qsizetype index) const
{
    // The result is null when rowView gives null or the row there isn't a convert-audio row.
    return qobject_cast<ConvertAudioTableCellView *>(rowView(index));
}

QSize ConvertAudioViewController::rowPictureSize() const
{
    // Row pictures are requested at 90x90, the same square the album view is fixed to.
    return ConvertAudioTableCellView::kAlbumSize;
}

TaskTableCellView *ConvertAudioViewController::createTaskCell()
{
    return new ConvertAudioTableCellView;
}

void ConvertAudioViewController::addFiles(const QList<QUrl> &urls, bool someRefused)
{
    // A non-empty list goes straight to the base, with any showing HUD left as it is.
    if (!urls.isEmpty()) {
        TaskViewController::addFiles(urls, someRefused);
        return;
    }
    if (someRefused) {
        hideHUD(convertAudioView());
        showHUD(convertAudioView(), qtTrId("HUDMsg.Copyrighted"), true);
    }
}

QString ConvertAudioViewController::failedFormatText(const ZVTask &task) const
{
    const QString encoder = task.media.audio ? task.media.audio->encoder : QString();
    // Example: an "m4a" source with encoder "aac" going to "mp3" with encoder "mp3lame" gives
    // "m4a:aac -> mp3:mp3lame"; unset parts stay empty, as in "m4a: -> mp3:".
    return task.media.ext + QLatin1Char(':') + encoder + QStringLiteral(" -> ")
           + task.format.audioFormat.value_or(QString()) + QLatin1Char(':')
           + task.format.audioEncoder.value_or(QString());
}
