/*
 * Refuses drops whenever the inherited zone does, and also while a merge controller delegate
 * reports a merge running; any other delegate adds nothing.
 */
#include "screens/MergeVideoView.h"

#include "screens/MergeVideoViewController.h"

MergeVideoView::MergeVideoView(QWidget *parent)
    : ConvertVideoView(parent)
{}

bool MergeVideoView::refusesDrops() const
{
    if (ConvertVideoView::refusesDrops())
        return true;
    const auto *screen = dynamic_cast<const MergeVideoViewController *>(delegate());
    return screen && screen->isMerging();
}
