/*
 * Builds the convert-audio drop zone, which refuses any file with an "m4p" suffix in any letter
 * case.
 */
#include "screens/ConvertAudioView.h"

#include <QFileInfo>

ConvertAudioView::ConvertAudioView(QWidget *parent)
    : TaskDropView(true, QStringLiteral("Task.Drop.Audio"), parent)
{}

bool ConvertAudioView::isRefusedFile(const QUrl &url) const
{
    return QFileInfo(url.toLocalFile()).suffix().compare(QStringLiteral("m4p"), Qt::CaseInsensitive)
           == 0;
}
