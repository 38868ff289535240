/*
 * Builds and fills a compress-video row. The constructor puts the source's properties in a before
 * panel in the source column and the planned output in an after panel in the target column;
 * makeColumnPanel builds both panels. Each time the row is shown, showTask fills both panels from
 * the task's media and target format, then hands on to the base row. A run goes through
 * startSession, which asks the converter manager for a compress session, and recordStartEvents,
 * which logs analytics events. The edit button opens one compress editor, made on first use and
 * reused after that.
 */
#include "screens/CompressVideoTableCellView.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditCompressFormatVC.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/NamedColorView.h"
#include "kit/ZVSliderCell.h"
#include "model/ComUtil.h"
#include "model/ZVEncodingChoices.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"

#include <QLabel>
#include <QVBoxLayout>

CompressVideoTableCellView::CompressVideoTableCellView(QWidget *parent)
    : TaskTableCellView(ZVTaskType::CompressVideo, parent)
{
    // Labels are created on the column's parent widget; makeColumnPanel later reparents every one
    // except the title into its panel.
    QWidget *source = sourceColumn()->parentWidget();
    m_videoName = makeTitleLabel(source);
    // As high as the edit button over the after column, so that both panels start level.
    m_videoName->setFixedHeight(editButton()->height());
    sourceColumn()->addWidget(m_videoName);
    m_videoFormat = makePropertyLabel(source);
    m_videoFileSize = makePropertyLabel(source);
    m_videoResolution = makePropertyLabel(source);
    m_videoBitrate = makePropertyLabel(source);
    m_videoFramerate = makePropertyLabel(source);
    // The five labels go to the panel's grid in this order, and the after panel below takes its
    // labels in the same order.
    m_beforeCompressView = makeColumnPanel(
            sourceColumn(),
            QStringLiteral("ColorCompressBeforeBG"),
            "Task.Compress.Before",
            {m_videoFormat, m_videoFileSize, m_videoResolution, m_videoBitrate, m_videoFramerate});

    // The row has no format picker: the edit button opens the compress editor.
    formatBtn()->hide();
    // The target side mirrors the source side: each after label matches a before label.
    QWidget *target = targetColumn()->parentWidget();
    m_convertedFormat = makePropertyLabel(target);
    m_convertedFileSize = makePropertyLabel(target);
    m_convertedResolution = makePropertyLabel(target);
    m_convertedBitrate = makePropertyLabel(target);
    m_convertedFramerate = makePropertyLabel(target);
    m_afterCompressView = makeColumnPanel(targetColumn(),
                                          QStringLiteral("ColorCompressAfterBG"),
                                          "Task.Compress.After",
                                          {m_convertedFormat,
                                           m_convertedFileSize,
                                           m_convertedResolution,
                                           m_convertedBitrate,
                                           m_convertedFramerate});
}

CompressVideoTableCellView::~CompressVideoTableCellView() = default;

// Each call adds the panel and then a stretch to the column, so a column is meant to hold one
// panel.
NamedColorView *CompressVideoTableCellView::makeColumnPanel(QVBoxLayout *column,
                                                            const QString &colorName,
                                                            const char *headingKey,
                                                            const QList<QLabel *> &labels)
{
    auto *panel = new NamedColorView(colorName, column->parentWidget());
    panel->setCornerRadius(6);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(2);
    // The heading uses the property-label style made demi-bold, and its text comes from the
    // localisation key.
    auto *heading = makePropertyLabel(panel);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    heading->setText(loc(headingKey));
    layout->addWidget(heading);
    QList<QWidget *> cells;
    for (QLabel *label : labels) {
        // Reparenting moves each label from the column's widget into the panel, so the panel's own
        // layout can hold it.
        label->setParent(panel);
        cells << label;
    }
    addPropertyGrid(layout, cells);
    column->addWidget(panel);
    // The stretch after the panel keeps the panel at its natural height at the top of the column,
    // so it doesn't fill the column.
    column->addStretch(1);
    return panel;
}

std::pair<QString, QString>
CompressVideoTableCellView::afterBitRateAndSize(const ZVMedia &media, const ZVTargetFormat &format)
{
    const QString automatic = loc("Format.Property.Auto");
    // A stored automatic mode counts only when the editor offers a mode choice for this media. If
    // no choice is offered and a bit rate is set, the bit rate and its size estimate are shown
    // instead of Auto.
    const bool automaticMode = format.compressMode == EditCompressFormatVC::kAutomaticMode
                               && EditCompressFormatVC::offersModeChoice(media);
    if (automaticMode || !format.compressVideoBitRate)
        return {automatic, automatic};
    // Case trace: mode automatic with a choice offered gives Auto and Auto; any mode with no
    // compress bit rate gives Auto and Auto; otherwise both texts come from the compress bit rate,
    // with the size estimated over the media's duration.
    return {bitRateText(*format.compressVideoBitRate),
            estimatedSizeText(*format.compressVideoBitRate, media.duration)};
}

void CompressVideoTableCellView::showTask(const ZVTask &task, bool selected)
{
    const ZVMedia &media = task.media;
    const std::optional<ZVVideo> &video = media.video;
    // The unknown text stands in for every source property that needs video info the media lacks.
    const QString unknown = loc("Task.Media.Property.Unknown");
    m_videoName->setFullText(media.title);
    m_videoFormat->setText(media.ext);
    m_videoResolution->setText(video ? video->resolutionString() : unknown);
    m_videoBitrate->setText(video ? video->bitRateString : unknown);
    m_videoFramerate->setText(video ? video->frameRateString : unknown);
    m_videoFileSize->setText(media.fileSizeString);
    showThumbnail(video);

    const ZVTargetFormat &format = task.format;
    // An unset or empty container shows as "MP4"; a set one is upper-cased, so "mkv" shows as
    // "MKV".
    const QString container = format.videoFormat.value_or(QString());
    m_convertedFormat->setText(container.isEmpty() ? QStringLiteral("MP4") : container.toUpper());
    m_convertedResolution->setText(resolutionValueText(format.videoResolution));
    // When framesPerSecond gives 30, the label reads "30 FPS"; with no frame rate set it reads
    // Auto.
    m_convertedFramerate->setText(format.videoFrameRate
                                          ? QString::number(framesPerSecond(*format.videoFrameRate))
                                                    + QStringLiteral(" FPS")
                                          : loc("Format.Property.Auto"));
    const auto [bitRate, size] = afterBitRateAndSize(media, format);
    m_convertedBitrate->setText(bitRate);
    m_convertedFileSize->setText(size);

    // This runs after both panels are filled, so for media with no video stream, or no video info
    // at all, it overwrites the resolution and frame-rate text set above.
    if (!video || !video->hasVideoStream) {
        const QString noVideo = loc("Task.Media.Property.NoVideo");
        m_videoResolution->setText(noVideo);
        m_videoFramerate->setText(noVideo);
        m_convertedResolution->setText(noVideo);
        m_convertedFramerate->setText(noVideo);
    }
    TaskTableCellView::showTask(task, selected);
}

void CompressVideoTableCellView::applyTaskStatus(ZVTaskStatus status, std::optional<ZVFormatType>)
{
    // Whatever format type the caller passes is dropped; the base always gets std::nullopt from
    // this row.
    TaskTableCellView::applyTaskStatus(status, std::nullopt);
}

qint64 CompressVideoTableCellView::startSession(const QString &targetFolder,
                                                qsizetype index,
                                                const ZVTask &task,
                                                bool preview)
{
    const qint64 sessionId = convertManager().compressVideo(
            targetFolder, index, task.media, task.format, preview, converterDelegate());
    // Only real runs log the session id; preview sessions start without a console line.
    if (!preview)
        Console::line(QStringLiteral("ffmpegSessionId: "), QString::number(sessionId));
    return sessionId;
}

void CompressVideoTableCellView::recordStartEvents(const ZVTask &task)
{
    // Three events go out per start: the action, the source's extension, and the current default
    // compress strategy as a number.
    ComUtil::trackEvent(QStringLiteral("Convert_Action"),
                        {{QStringLiteral("action"), QStringLiteral("compressVideo")}});
    ComUtil::trackEvent(QStringLiteral("Compress_Video_Format"),
                        {{QStringLiteral("format"), task.media.ext}});
    // The strategy set now, which may differ from the one the task was made with.
    ComUtil::trackEvent(
            QStringLiteral("Compress_Video_Stradegy"),
            {{QStringLiteral("name"), QString::number(ZVSettings::defaultCompressStrategy())}});
}

void CompressVideoTableCellView::showEditFormatView()
{
    Console::line(QStringLiteral("edit row: "), QString::number(index()));
    const ZVTask *current = task();
    // With no task bound to the row there is nothing to edit, and no editor is created.
    if (!current)
        return;
    // The editor is created once, parented to the row, and reused; each opening reloads it with
    // the current task's format and media before the overlay shows.
    if (!m_editFormatVC)
        m_editFormatVC = new EditCompressFormatVC(this);
    m_editFormatVC->setCompressFormat(current->format);
    m_editFormatVC->setMedia(current->media);
    showFormatOverlay(m_editFormatVC, *current);
}
