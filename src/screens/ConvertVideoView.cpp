/*
 * Builds the convert-video drop zone, which refuses files by extension in the restricted mode.
 */
#include "screens/ConvertVideoView.h"

#include "model/ZVSettings.h"

#include <QFileInfo>

ConvertVideoView::ConvertVideoView(QWidget *parent)
    : TaskDropView(false, QStringLiteral("Task.Drop.Video"), parent)
{}

bool ConvertVideoView::isRefusedFile(const QUrl &url) const
{
    // Only the last suffix counts, in any case: "clip.VOB" is refused, "clip.vob.mp4" is not.
    return ZVSettings::isIRM()
           && QFileInfo(url.toLocalFile())
                              .suffix()
                              .compare(QStringLiteral("vob"), Qt::CaseInsensitive)
                      == 0;
}
