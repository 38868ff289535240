/*
 * Builds the compress-video drop zone as an unchanged convert-video drop zone.
 */
#include "screens/CompressVideoView.h"

CompressVideoView::CompressVideoView(QWidget *parent)
    : ConvertVideoView(parent)
{}
