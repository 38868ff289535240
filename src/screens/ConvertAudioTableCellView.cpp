/*
 * Builds and fills a convert-audio row. The constructor turns the row's thumbnail area into a
 * square album view. It fills the source column with the title, an artist and album line, a
 * property grid and a track pop-up, and the target column with a format line and a second grid.
 * Each time the row is shown, showTask fills both columns through fillSource and fillTarget. Runs
 * are counted by runningPoolCount and capped by poolLimit, and startSession stores the row index
 * on the manager's audio task before converting. Both the preset picker and the audio editor,
 * which is made once and reused, change the target format.
 */
#include "screens/ConvertAudioTableCellView.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/NamedColorView.h"
#include "kit/NamedImage.h"
#include "kit/PopUpButton.h"
#include "model/ComUtil.h"
#include "model/ZVEncodingChoices.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskRowDelegate.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// The album is square, so its width serves as both sides.
constexpr int kAlbumSide = ConvertAudioTableCellView::kAlbumSize.width();
}

ConvertAudioTableCellView::ConvertAudioTableCellView(QWidget *parent)
    : TaskTableCellView(ZVTaskType::ConvertAudio, parent)
{
    // The album art is square, on its own backdrop; audio rows have no play action.
    QWidget *album = albumView();
    album->setFixedSize(kAlbumSide, kAlbumSide);
    auto *backdrop = new NamedColorView(QStringLiteral("ColorAlbumBG"), album);
    backdrop->setCornerRadius(4);
    // The backdrop joins the album's stacked layout only if the album has one; lower() then puts
    // it under the album's other child widgets so the art draws over it.
    if (auto *stack = qobject_cast<QStackedLayout *>(album->layout()))
        stack->addWidget(backdrop);
    backdrop->lower();
    playBtn()->hide();

    QWidget *source = sourceColumn()->parentWidget();
    m_audioName = makeTitleLabel(source);
    sourceColumn()->addWidget(m_audioName);
    m_artistAlbumLabel = new ElidedLabel(source);
    sourceColumn()->addWidget(m_artistAlbumLabel);
    m_audioFormat = makePropertyLabel(source);
    m_audioSize = makePropertyLabel(source);
    m_audioBitrate = makePropertyLabel(source);
    m_audioDuration = makePropertyLabel(source);
    addPropertyGrid(sourceColumn(), {m_audioFormat, m_audioSize, m_audioBitrate, m_audioDuration});
    m_audioPopUpButton = new PopUpButton(source);
    m_audioPopUpButton->setToolTip(loc("Task.Media.Audio.Title"));
    sourceColumn()->addWidget(m_audioPopUpButton, 0, Qt::AlignLeft);

    QWidget *target = targetColumn()->parentWidget();
    m_convertFormatIcon = new QLabel(target);
    m_convertFormatIcon->setFixedSize(16, 16);
    m_convertedFormat = makePropertyLabel(target);
    // The music icon is tinted with the converted-format label's text colour, so it matches the
    // text beside it.
    m_convertFormatIcon->setPixmap(
            NamedImage::tinted(QStringLiteral("task_icon_music"),
                               QSize(16, 16),
                               m_convertedFormat->palette().color(QPalette::WindowText)));
    m_convertedSize = makePropertyLabel(target);
    m_convertedBitrate = makePropertyLabel(target);
    m_convertedDuration = makePropertyLabel(target);
    // lineOf puts the icon and the format label on one line as the grid's first cell.
    addPropertyGrid(targetColumn(),
                    {lineOf(target, {m_convertFormatIcon, m_convertedFormat}),
                     m_convertedSize,
                     m_convertedBitrate,
                     m_convertedDuration});
    targetColumn()->addStretch(1);
    // Choosing a track changes nothing: the audio command converts the source as a whole.
}

ConvertAudioTableCellView::~ConvertAudioTableCellView() = default;

QWidget *ConvertAudioTableCellView::albumView() const
{
    // The album view is the thumbnail image's parent, so sizing it also sizes the area the art
    // fills.
    return thumbnailImage()->parentWidget();
}

void ConvertAudioTableCellView::showTask(const ZVTask &task, bool selected)
{
    fillSource(task.media);
    fillTarget(task.media, task.format);
    cancelBtn()->show();
    TaskTableCellView::showTask(task, selected);
}

void ConvertAudioTableCellView::fillSource(const ZVMedia &media)
{
    const QString unknown = loc("Task.Media.Property.Unknown");
    const std::optional<ZVAudio> &audio = media.audio;
    m_audioName->setFullText(media.title);
    m_audioFormat->setText(media.ext);
    m_audioSize->setText(media.fileSizeString);
    m_audioBitrate->setText(audio ? audio->bitRateString : unknown);
    m_audioDuration->setText(media.durationString);
    // Missing audio info shows the localised unknown word on both sides, as in "Unknown -
    // Unknown".
    m_artistAlbumLabel->setFullText((audio ? audio->artist : unknown) + QStringLiteral(" - ")
                                    + (audio ? audio->albumName : unknown));

    QPixmap art;
    // Artwork from a file goes through RowPictureCache at the album size; without artwork, the
    // named placeholder image is drawn at the same size.
    if (audio && audio->artworkImage)
        art = RowPictureCache::pixmap(audio->artworkImage->toLocalFile(),
                                      QSize(kAlbumSide, kAlbumSide));
    else
        art = NamedImage::pixmap(QStringLiteral("audio_album"), QSize(kAlbumSide, kAlbumSide));
    albumImage()->setImage(art);

    // Clearing first stops tracks from a task shown earlier from staying when the row shows
    // another task.
    m_audioPopUpButton->clear();
    if (audio) {
        m_audioPopUpButton->addItems(audio->audioTracks);
        // With two or more tracks the second entry is selected; with one track the combo box keeps
        // the first entry, which it selects when that entry is added.
        if (m_audioPopUpButton->count() >= 2)
            m_audioPopUpButton->setCurrentIndex(1);
    }
    // No pop-up without a track to name: an empty one would open on nothing.
    m_audioPopUpButton->setVisible(m_audioPopUpButton->count() > 0);
}

QString ConvertAudioTableCellView::convertedSizeText(const ZVTargetFormat &format,
                                                     float durationSeconds)
{
    // No bit rate gives "~"; the automatic rate gives the localised Auto; any other rate becomes
    // bits per second and is estimated over the duration.
    if (!format.audioBitRate)
        return QStringLiteral("~");
    if (*format.audioBitRate == ZVAudioBitRate::BitRateAuto)
        return loc("Format.Property.Auto");
    return estimatedSizeText(bitsPerSecond(*format.audioBitRate), durationSeconds);
}

void ConvertAudioTableCellView::fillTarget(const ZVMedia &media, const ZVTargetFormat &format)
{
    m_convertedFormat->setText(format.audioFormat ? format.audioFormat->toUpper()
                                                  : loc("Task.Media.Property.Unknown"));
    m_convertedDuration->setText(media.durationString);
    const QStringList &titles = audioBitRateTitles();
    // The enum's raw value indexes the titles list. No rate, or a value outside the list, falls
    // back to Auto; for example, raw value 2 with five titles shows the third title.
    const int rate = format.audioBitRate ? rawValue(*format.audioBitRate) : -1;
    m_convertedBitrate->setText(rate >= 0 && rate < titles.size() ? titles.at(rate)
                                                                  : loc("Format.Property.Auto"));
    m_convertedSize->setText(convertedSizeText(format, media.duration));
}

void ConvertAudioTableCellView::setTaskControlsEnabled(bool enabled)
{
    TaskTableCellView::setTaskControlsEnabled(enabled);
    // The track pop-up follows the same enabled state as the base controls.
    m_audioPopUpButton->setEnabled(enabled);
}

qsizetype ConvertAudioTableCellView::runningPoolCount() const
{
    // Only running audio tasks are counted, so audio rows queue against their own pool.
    return ComUtil::runningAudioTaskCount(convertManager());
}

qint64 ConvertAudioTableCellView::poolLimit() const
{
    return ZVSettings::defaultMaximumRunningAudioTasks();
}

qint64 ConvertAudioTableCellView::startSession(const QString &targetFolder,
                                               qsizetype index,
                                               const ZVTask &task,
                                               bool)
{
    // The index must already be a valid entry in the manager's audio task list; that entry learns
    // its row index before the session starts.
    convertManager().convertAudioTasks[index].taskCellIndex = index;
    const qint64 sessionId = convertManager().convertAudio(
            targetFolder, index, task.media, task.format, converterDelegate());
    Console::line(QStringLiteral("ffmpegSessionId: "), QString::number(sessionId));
    return sessionId;
}

void ConvertAudioTableCellView::recordStartEvents(const ZVTask &task)
{
    recordConvertStartEvents(
            QStringLiteral("convertAudio"), QStringLiteral("Audio"), task.format.audioFormat, task);
}

void ConvertAudioTableCellView::showSelectFormatView()
{
    showPresetPicker(ZVMediaType::Audio, ZVFormatType::AudioFormat);
}

void ConvertAudioTableCellView::showEditFormatView()
{
    Console::line(QStringLiteral("edit row: "), QString::number(index()));
    const ZVTask *current = task();
    if (!current)
        return;
    // The editor is made on first use and kept. setFromVideo(false) marks an audio row's edit,
    // where the video row passes true.
    if (!m_editFormatVC)
        m_editFormatVC = new EditAudioFormatVC(false, this);
    m_editFormatVC->setAudioFormat(current->format);
    m_editFormatVC->setFromVideo(false);
    showFormatOverlay(m_editFormatVC, *current);
}
