/*
 * Starts and cancels a video merge for the main screen and keeps its bars in step. It works on the
 * merge page registered as the MergeVideo task screen. startMerge picks the output folder, gets
 * access to it and starts the merge, then shows Cancel and disables the add buttons. Both cancel
 * paths switch the bars back, even when no merge page exists.
 */
#include "shell/MergeStartActions.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"
#include "screens/MergeVideoViewController.h"
#include "shell/MainFooterActionView.h"
#include "shell/MainViewController.h"

#include <QFileInfo>

MergeStartActions::MergeStartActions(MainViewController &main)
    : m_main(main)
{}

MergeVideoViewController *MergeStartActions::screen() const
{
    // Null when no merge screen is registered or the registered one is not a
    // MergeVideoViewController.
    return dynamic_cast<MergeVideoViewController *>(m_main.taskScreen(ZVTaskType::MergeVideo));
}

void MergeStartActions::startMerge()
{
    MergeVideoViewController *merge = screen();
    const QList<ZVTask> &parts = ZVConverterManager::shared().mergeVideoTasks;
    // Parts still loading into the list would be left out of the join.
    if (!merge || merge->isMerging() || merge->isLoading() || parts.isEmpty())
        return;
    const ZVTask first = parts.first();
    QString folder = ZVSettings::defaultTargetFolder();
    // With no default target folder set, the output goes next to the first part's file.
    if (folder.isEmpty())
        folder = QFileInfo(first.media.url.toLocalFile()).absolutePath();
    QString refused;
    const std::optional<QUrl> granted = ComUtil::grantFolderAccess(folder, &refused);
    // A message shows only when a refused folder was reported; otherwise the start ends silently.
    if (!granted) {
        if (!refused.isEmpty())
            merge->showRowMessage(qtTrId("HUDMsg.FolderNotWritable").arg(refused));
        return;
    }
    // The bars change only when the page actually started the merge.
    if (!merge->startMerge(*granted))
        return;
    showMergeRunning(true);

    ComUtil::trackEvent(QStringLiteral("Convert_Action"),
                        {{QStringLiteral("action"), QStringLiteral("mergeVideo")}});
    // The target format is logged as "unknown" when the first part's format has no video format.
    ComUtil::trackEvent(QStringLiteral("Merge_Video_Format"),
                        {{QStringLiteral("originalFormat"), first.media.ext},
                         {QStringLiteral("targetFormat"),
                          first.format.videoFormat.value_or(QStringLiteral("unknown"))}});
    ComUtil::trackEvent(
            QStringLiteral("Merge_Video_Template"),
            {{QStringLiteral("name"), first.format.group + QLatin1Char(' ') + first.format.name}});
}

void MergeStartActions::cancelMerge()
{
    if (MergeVideoViewController *merge = screen())
        merge->cancelMerge();
    showMergeRunning(false);
}

void MergeStartActions::cancelMergeForQuit()
{
    if (MergeVideoViewController *merge = screen())
        merge->cancelMergeForQuit();
    showMergeRunning(false);
}

void MergeStartActions::showMergeRunning(bool running)
{
    m_main.footerActionView()->setStartAndCancelShown(!running, running);
    m_main.addFileBtn()->setEnabled(!running);
    m_main.addFolderBtn()->setEnabled(!running);
}
