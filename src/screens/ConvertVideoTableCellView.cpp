/*
 * Builds and fills a convert-video row. The source column holds the title, a property grid and
 * audio and subtitle pop-ups; the target column holds a format line, a grid and a frame-rate
 * warning button. showTask fills the source and both pop-ups, then fills the target as audio or
 * video according to the format's type. It then overwrites the resolution and frame-rate cells
 * when there is no video stream. Pop-up choices go to the screen through ConvertVideoTaskDelegate
 * together with the row's index. The edit button opens an audio or a video editor by format type,
 * each made once and reused.
 */
#include "screens/ConvertVideoTableCellView.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVSizeRules.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "kit/NamedImage.h"
#include "kit/PopUpButton.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVEncodingChoices.h"
#include "platform/Console.h"
#include "screens/ConvertVideoTaskDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// The subtitle pop-up's last two items, a separator and the load entry, which stay in place
// whenever the list is refilled.
constexpr int kFixedSubtitleItems = 2;

QLabel *iconLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(16, 16);
    return label;
}
} // namespace

ConvertVideoTableCellView::ConvertVideoTableCellView(QWidget *parent)
    : TaskTableCellView(ZVTaskType::ConvertVideo, parent)
{
    QWidget *source = sourceColumn()->parentWidget();
    m_videoName = makeTitleLabel(source);
    sourceColumn()->addWidget(m_videoName);
    m_videoFormat = makePropertyLabel(source);
    m_videoSize = makePropertyLabel(source);
    m_videoResolution = makePropertyLabel(source);
    m_videoDuration = makePropertyLabel(source);
    m_videoFrameRate = makePropertyLabel(source);
    m_videoBitRate = makePropertyLabel(source);
    addPropertyGrid(sourceColumn(),
                    {m_videoFormat,
                     m_videoSize,
                     m_videoResolution,
                     m_videoDuration,
                     m_videoFrameRate,
                     m_videoBitRate});
    // Both pop-ups get stretch 1, so they share the row's width equally.
    auto *popUps = new QHBoxLayout;
    m_audioPopUpButton = new PopUpButton(source);
    m_audioPopUpButton->setToolTip(loc("Task.Media.Audio.Title"));
    m_subtitlePopUpButton = new PopUpButton(source);
    m_subtitlePopUpButton->setToolTip(loc("Task.Media.Subtitle.Title"));
    // On the empty pop-up the separator goes to index 0 and the load entry follows it, forming the
    // two fixed items that every refill keeps.
    m_subtitlePopUpButton->insertSeparator(0);
    m_subtitlePopUpButton->addItem(loc("Task.Media.Subtitle.Load"));
    popUps->addWidget(m_audioPopUpButton, 1);
    popUps->addWidget(m_subtitlePopUpButton, 1);
    sourceColumn()->addLayout(popUps);

    QWidget *target = targetColumn()->parentWidget();
    m_convertFormatIcon = iconLabel(target);
    m_convertedFormat = makePropertyLabel(target);
    m_convertedSize = makePropertyLabel(target);
    m_convertedResolution = makePropertyLabel(target);
    m_convertedDuration = makePropertyLabel(target);
    m_convertedFrameRate = makePropertyLabel(target);
    m_convertedBitRate = makePropertyLabel(target);
    // The button shows only its image and has transparent colours in both states, so just the
    // tinted warning icon is visible.
    m_framerateWarningBtn = new FlatButton(target);
    m_framerateWarningBtn->setImage(NamedImage::pixmap(QStringLiteral("warning"), QSize(14, 14)));
    m_framerateWarningBtn->setImagePosition(FlatButton::ImagePosition::ImageOnly);
    m_framerateWarningBtn->setBorderWidth(0);
    m_framerateWarningBtn->setIconColor(QColor(0xD9, 0x8C, 0x1F));
    m_framerateWarningBtn->setActiveIconColor(QColor(0xD9, 0x8C, 0x1F));
    m_framerateWarningBtn->setButtonColor(QColor(0, 0, 0, 0));
    m_framerateWarningBtn->setActiveButtonColor(QColor(0, 0, 0, 0));
    m_framerateWarningBtn->setFixedSize(18, 18);
    // The frame rate and the warning button share one grid cell, so the warning sits beside the
    // rate it refers to.
    addPropertyGrid(targetColumn(),
                    {lineOf(target, {m_convertFormatIcon, m_convertedFormat}),
                     m_convertedSize,
                     m_convertedResolution,
                     m_convertedDuration,
                     lineOf(target, {m_convertedFrameRate, m_framerateWarningBtn}),
                     m_convertedBitRate});
    targetColumn()->addStretch(1);

    // activated fires only on a user's pick, not on the setCurrentIndex calls made while filling,
    // so filling a row sends no track changes back to the screen.
    connect(m_audioPopUpButton,
            &QComboBox::activated,
            this,
            &ConvertVideoTableCellView::changeAudio);
    connect(m_subtitlePopUpButton,
            &QComboBox::activated,
            this,
            &ConvertVideoTableCellView::changeSubtitle);
    connect(m_framerateWarningBtn, &FlatButton::clicked, this, [this] {
        showWarning("HUDMsg.ConvertWarningFramerate");
    });
}

ConvertVideoTableCellView::~ConvertVideoTableCellView() = default;

void ConvertVideoTableCellView::showTask(const ZVTask &task, bool selected)
{
    fillSource(task.media);
    fillAudioPopUp(task.media);
    fillSubtitlePopUp(task.media);
    // Any format whose type isn't AudioFormat is shown as a video target.
    if (task.format.type == ZVFormatType::AudioFormat)
        fillAudioTarget(task.format);
    else
        fillVideoTarget(task.media, task.format);
    // Neither target fill sets the duration, so it is set here for both kinds.
    m_convertedDuration->setText(task.media.durationString);
    const std::optional<ZVVideo> &video = task.media.video;
    // This runs after the target fill, so it overrides the resolution, frame-rate and warning
    // state the fill set.
    if (!video || !video->hasVideoStream) {
        const QString noVideo = loc("Task.Media.Property.NoVideo");
        m_videoResolution->setText(noVideo);
        m_videoFrameRate->setText(noVideo);
        m_convertedResolution->setText(noVideo);
        m_convertedFrameRate->setText(noVideo);
        m_framerateWarningBtn->hide();
    }
    TaskTableCellView::showTask(task, selected);
}

void ConvertVideoTableCellView::fillSource(const ZVMedia &media)
{
    const QString unknown = loc("Task.Media.Property.Unknown");
    const std::optional<ZVVideo> &video = media.video;
    m_videoName->setFullText(media.title);
    m_videoFormat->setText(media.ext);
    m_videoSize->setText(media.fileSizeString);
    m_videoResolution->setText(video ? video->resolutionString() : unknown);
    m_videoDuration->setText(media.durationString);
    m_videoFrameRate->setText(video ? video->frameRateString : unknown);
    m_videoBitRate->setText(video ? video->bitRateString : unknown);
    showThumbnail(video);
}

void ConvertVideoTableCellView::fillAudioPopUp(const ZVMedia &media)
{
    m_audioPopUpButton->clear();
    // Without a track with a known bit rate there is nothing to choose; the conversion takes the
    // source's audio as it is.
    const bool hasTracks = media.video && !media.video->audioTracks.isEmpty();
    // With no tracks the pop-up is both hidden and disabled before returning, and
    // setTaskControlsEnabled keeps it disabled.
    m_audioPopUpButton->setVisible(hasTracks);
    if (!hasTracks) {
        m_audioPopUpButton->setEnabled(false);
        return;
    }
    // Item layout: All at 0, None at 1, a separator at 2, then tracks from 3. selectedAudioTrack
    // indexes this same list, so a value of 3 picks the first track.
    m_audioPopUpButton->addItem(loc("Task.Media.Audio.All"));
    m_audioPopUpButton->addItem(loc("Task.Media.Audio.None"));
    m_audioPopUpButton->insertSeparator(2);
    m_audioPopUpButton->addItems(media.video->audioTracks);
    m_audioPopUpButton->setCurrentIndex(int(media.video->selectedAudioTrack));
}

void ConvertVideoTableCellView::fillSubtitlePopUp(const ZVMedia &media)
{
    // Items are removed from the front until only the fixed separator and load entry remain,
    // dropping the previous task's items.
    while (m_subtitlePopUpButton->count() > kFixedSubtitleItems)
        m_subtitlePopUpButton->removeItem(0);
    // Without video info the pop-up holds just the fixed pair.
    if (!media.video)
        return;
    const ZVVideo &video = *media.video;
    // All is offered only when there are internal subtitles and the video has no bitmap subtitle.
    if (!video.internalSubs.isEmpty() && !video.hasBitmapSub)
        insertSubtitleItem(loc("Task.Media.Subtitle.All"));
    insertSubtitleItem(loc("Task.Media.Subtitle.None"));
    // This separator lands just before the fixed pair, after All and None. With both in place the
    // count is 4, so it goes to index 2 and the tracks follow it.
    m_subtitlePopUpButton->insertSeparator(m_subtitlePopUpButton->count() - kFixedSubtitleItems);
    for (const ZVSubtitle &subtitle : video.internalSubs)
        insertSubtitleItem(subtitle.name);
    for (const ZVSubtitle &subtitle : video.externalSubs)
        insertSubtitleItem(subtitle.name);
    // selectedSubtitleTrack indexes the final list, which includes the All item only when it was
    // added.
    selectSubtitleItem(video.selectedSubtitleTrack);
}

qsizetype ConvertVideoTableCellView::insertSubtitleItem(const QString &name)
{
    // Each item goes just before the fixed pair, so items keep their insertion order; for example,
    // at count 5 the item is inserted at 3. max stops the position going below 0 when fewer than
    // two items exist.
    const int at = std::max(0, m_subtitlePopUpButton->count() - kFixedSubtitleItems);
    m_subtitlePopUpButton->insertItem(at, name);
    return at;
}

void ConvertVideoTableCellView::selectSubtitleItem(qsizetype itemIndex)
{
    m_subtitlePopUpButton->setCurrentIndex(int(itemIndex));
}

void ConvertVideoTableCellView::fillAudioTarget(const ZVTargetFormat &format)
{
    m_convertFormatIcon->setPixmap(
            NamedImage::tinted(QStringLiteral("task_icon_music"),
                               QSize(16, 16),
                               m_convertedFormat->palette().color(QPalette::WindowText)));
    m_convertedFormat->setText(format.audioFormat ? format.audioFormat->toUpper()
                                                  : loc("Task.Media.Property.Unknown"));
    // Resolution and frame rate don't apply to an audio target, so both cells are cleared.
    m_convertedResolution->clear();
    m_convertedFrameRate->clear();
    // An audio target has no frame rate to warn about.
    m_framerateWarningBtn->hide();
    const QStringList &titles = audioBitRateTitles();
    // Same lookup as the audio row: an unset rate or an index outside the titles list shows Auto.
    const int rate = format.audioBitRate ? int(*format.audioBitRate) : -1;
    m_convertedBitRate->setText(rate >= 0 && rate < titles.size() ? titles.at(rate)
                                                                  : loc("Format.Property.Auto"));
    // An audio target from a video always shows its size as Auto, with no estimate.
    m_convertedSize->setText(loc("Format.Property.Auto"));
}

void ConvertVideoTableCellView::fillVideoTarget(const ZVMedia &media, const ZVTargetFormat &format)
{
    m_convertFormatIcon->setPixmap(
            NamedImage::tinted(QStringLiteral("task_icon_movie"),
                               QSize(16, 16),
                               m_convertedFormat->palette().color(QPalette::WindowText)));
    m_convertedFormat->setText(format.videoFormat ? format.videoFormat->toUpper()
                                                  : loc("Task.Media.Property.Unknown"));
    const std::optional<ZVVideo> &video = media.video;
    std::optional<QSizeF> outputSize;
    // A computed size needs both the chosen resolution and the source's resolution; targetSize
    // also takes the source's vertical flag.
    if (format.videoResolution && video && video->videoResolution) {
        outputSize = ZVSizeRules::targetSize(format.videoResolution,
                                             video->isVertical,
                                             video->videoResolution->width(),
                                             video->videoResolution->height());
    }
    // The qint64 cast drops fractions, so a size of 1280.6 by 720.0 shows as "1280x720".
    if (outputSize) {
        m_convertedResolution->setText(QStringLiteral("%1x%2")
                                               .arg(qint64(outputSize->width()))
                                               .arg(qint64(outputSize->height())));
    } else {
        // With no computed size, the cell shows the chosen value's text, and parseResolution
        // supplies the size used for the bit-rate estimate below.
        m_convertedResolution->setText(resolutionValueText(format.videoResolution));
        if (format.videoResolution)
            outputSize = parseResolution(*format.videoResolution);
    }
    std::optional<qint64> fps;
    if (format.videoFrameRate)
        fps = framesPerSecond(*format.videoFrameRate);
    m_convertedFrameRate->setText(fps ? QString::number(*fps) + QStringLiteral(" FPS")
                                      : loc("Format.Property.Auto"));
    // The bit rate is chosen in this order: an explicit non-zero rate; else an automatic rate from
    // ZVSizeRules given the source, output size, fps and encoder; else the source's own bit rate
    // and file size.
    if (format.videoBitRate && *format.videoBitRate != 0) {
        m_convertedBitRate->setText(bitRateText(*format.videoBitRate));
        m_convertedSize->setText(estimatedSizeText(*format.videoBitRate, media.duration));
    } else if (const std::optional<qint64> automatic
               = ZVSizeRules::autoVideoBitRate(ZVSizeRules::sourceVideo(media),
                                               outputSize,
                                               fps,
                                               format.videoSelectedRealEncoder)) {
        m_convertedBitRate->setText(bitRateText(*automatic));
        m_convertedSize->setText(estimatedSizeText(*automatic, media.duration));
    } else {
        m_convertedBitRate->setText(video ? video->bitRateString : loc("Format.Property.Auto"));
        m_convertedSize->setText(media.fileSizeString);
    }
    // The warning shows when the chosen rate exceeds the source's: a 24 fps source with 60 FPS
    // chosen shows it, while 30 with 30 hides it.
    m_framerateWarningBtn->setVisible(video && fps && video->frameRate < *fps);
}

void ConvertVideoTableCellView::setTaskControlsEnabled(bool enabled)
{
    TaskTableCellView::setTaskControlsEnabled(enabled);
    m_subtitlePopUpButton->setEnabled(enabled);
    const ZVTask *current = task();
    // The audio pop-up is enabled only when the controls are enabled and the current task has
    // tracks, matching fillAudioPopUp; the subtitle pop-up always follows the enabled state.
    const bool hasTracks
            = current && current->media.video && !current->media.video->audioTracks.isEmpty();
    m_audioPopUpButton->setEnabled(enabled && hasTracks);
}

void ConvertVideoTableCellView::changeAudio(int itemIndex)
{
    Console::line(QStringLiteral("select audio index: "), QString::number(itemIndex));
    // If the delegate isn't a ConvertVideoTaskDelegate, the pick is logged and nothing is sent.
    if (auto *screen = dynamic_cast<ConvertVideoTaskDelegate *>(taskDelegate()))
        screen->changeAudioTrack(index(), itemIndex);
}

void ConvertVideoTableCellView::changeSubtitle(int itemIndex)
{
    auto *screen = dynamic_cast<ConvertVideoTaskDelegate *>(taskDelegate());
    // The last item is the load entry; picking it asks the screen to add an external subtitle and
    // changes no track.
    if (itemIndex == m_subtitlePopUpButton->count() - 1) {
        Console::line(QStringLiteral("load subtitle for row: "), QString::number(index()));
        if (screen)
            screen->addExternalSubtitle(index());
        return;
    }
    Console::line(QStringLiteral("select subtitle index: "), QString::number(itemIndex));
    // Other picks go to the screen as positions in the list, which count All, None and separators.
    if (screen)
        screen->changeSubtitleTrack(index(), itemIndex);
}

void ConvertVideoTableCellView::showWarning(const char *key)
{
    // Any HUD already on the row is hidden first, so the warning replaces it.
    hideHUD(this);
    showHUD(this, loc(key), true);
}

qint64 ConvertVideoTableCellView::startSession(const QString &targetFolder,
                                               qsizetype index,
                                               const ZVTask &task,
                                               bool preview)
{
    // Unlike the audio row, the preview flag is passed to the manager and the session id isn't
    // logged.
    return convertManager().convertVideo(targetFolder,
                                         index,
                                         task.media,
                                         task.format,
                                         preview,
                                         ZVTaskType::ConvertVideo,
                                         converterDelegate());
}

void ConvertVideoTableCellView::recordStartEvents(const ZVTask &task)
{
    recordConvertStartEvents(
            QStringLiteral("convertVideo"), QStringLiteral("Video"), task.format.videoFormat, task);
}

void ConvertVideoTableCellView::showSelectFormatView()
{
    showPresetPicker(ZVMediaType::Video, ZVFormatType::VideoFormat);
}

void ConvertVideoTableCellView::showEditFormatView()
{
    Console::line(QStringLiteral("edit row: "), QString::number(index()));
    const ZVTask *current = task();
    if (!current)
        return;
    // The editor follows the task's current format type: audio targets get the audio editor with
    // setFromVideo(true), and all others get the video editor. Each editor is made once and
    // reloaded from the task on every opening.
    const bool audio = current->format.type == ZVFormatType::AudioFormat;
    ZVOverlayController *editor = nullptr;
    if (audio) {
        if (!m_editAudioFormatVC)
            m_editAudioFormatVC = new EditAudioFormatVC(false, this);
        m_editAudioFormatVC->setAudioFormat(current->format);
        m_editAudioFormatVC->setFromVideo(true);
        editor = m_editAudioFormatVC;
    } else {
        if (!m_editFormatVC)
            m_editFormatVC = new EditVideoFormatVC(false, this);
        m_editFormatVC->setVideoFormat(current->format);
        editor = m_editFormatVC;
    }
    showFormatOverlay(editor, *current);
}
