/*
 * Runs the format picker overlay: a four-segment control above a stack of four tabs (video, audio,
 * device, social), with confirm and cancel buttons. A segment click switches the stack page, and a
 * page change resets that tab to its first group and preset. Each tab and its preset list report
 * their selection back through didSelectFormat, which keeps the latest preset. Confirming
 * announces it under the notification chosen by media type and general mode, then closes the
 * overlay. viewWillAppear sets the page and the enabled segments before each showing.
 */
#include "formats/SelectFormatVC.h"

#include "formats/AudioFormatView.h"
#include "formats/DeviceFormatView.h"
#include "formats/FormatLeftMenuTable.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/SocialFormatView.h"
#include "formats/VideoFormatView.h"
#include "kit/ZVSegmentCell.h"
#include "model/ZVNotifications.h"
#include "platform/Console.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace {

// Returns the text before the first comma: "a,b,c" gives "a", a text without a comma is returned
// whole, and an absent list stays absent.
std::optional<QString> firstItem(const std::optional<QString> &list)
{
    if (!list)
        return std::nullopt;
    return list->section(QLatin1Char(','), 0, 0);
}

} // namespace

SelectFormatVC::SelectFormatVC(bool isGeneralSelection, QObject *parent)
    : ZVOverlayController(parent)
    , m_isGeneralSelection(isGeneralSelection)
{}

void SelectFormatVC::buildContent(QBoxLayout *panel)
{
    centerView()->setMinimumSize(720, 480);
    m_formatTypeSegment = new ZVSegmentCell;
    m_formatTypeSegment->setSegmentCount(4);
    panel->addWidget(m_formatTypeSegment, 0, Qt::AlignHCenter);

    m_formatTypeTabView = new QStackedWidget;
    m_videoFormatView = new VideoFormatView;
    m_audioFormatView = new AudioFormatView;
    m_deviceFormatView = new DeviceFormatView;
    m_socialFormatView = new SocialFormatView;
    const QList<QWidget *> tabs{
            m_videoFormatView, m_audioFormatView, m_deviceFormatView, m_socialFormatView};
    // Stack index i holds the tab named kTabIdentifiers[i], and the segment with the same index
    // selects it.
    for (int i = 0; i < tabs.size(); ++i) {
        tabs.at(i)->setObjectName(kTabIdentifiers.at(i));
        m_formatTypeTabView->addWidget(tabs.at(i));
    }
    panel->addWidget(m_formatTypeTabView, 1);
    addButtonRow(panel, this, &SelectFormatVC::confirmSelection, &SelectFormatVC::cancelSelection);

    // A segment click switches the page, and any page change resets that tab through
    // tabViewDidSelectTabViewItem. QStackedWidget reports only real changes, so setting the page
    // already shown does not reset it.
    connect(m_formatTypeSegment, &ZVSegmentCell::segmentClicked, this, &SelectFormatVC::changeType);
    connect(m_formatTypeTabView,
            &QStackedWidget::currentChanged,
            this,
            &SelectFormatVC::tabViewDidSelectTabViewItem);
}

void SelectFormatVC::viewDidLoad()
{
    // Runs after buildContent, so the segment and the tabs already exist.
    configureTabs();
}

void SelectFormatVC::configureTabs()
{
    const char *keys[] = {
            "Format.Type.Video", "Format.Type.Audio", "Format.Type.Device", "Format.Type.Social"};
    // Four keys for four segments, in the stack's order.
    for (int i = 0; i < 4; ++i)
        m_formatTypeSegment->setLabel(qtTrId(keys[i]), i);
    for (auto type : {ZVFormatType::VideoFormat,
                      ZVFormatType::AudioFormat,
                      ZVFormatType::DeviceFormat,
                      ZVFormatType::SocialFormat}) {
        FormatTabView *tab = tabView(type);
        // Both the tab and its preset list report to this picker, so m_selectedFormat follows
        // whichever reported last.
        tab->setSelectFormatDelegate(this);
        tab->rightMenuTableView()->setSelectFormatDelegate(this);
    }
}

FormatTabView *SelectFormatVC::tabView(ZVFormatType type) const
{
    // Video, and any other value, gives the video tab.
    switch (type) {
    case ZVFormatType::AudioFormat:
        return m_audioFormatView;
    case ZVFormatType::DeviceFormat:
        return m_deviceFormatView;
    case ZVFormatType::SocialFormat:
        return m_socialFormatView;
    case ZVFormatType::VideoFormat:
        break;
    }
    return m_videoFormatView;
}

QString SelectFormatVC::selectedTabIdentifier() const
{
    // Empty before buildContent has made the stack, or when the stack holds no page.
    const QWidget *current = m_formatTypeTabView ? m_formatTypeTabView->currentWidget() : nullptr;
    return current ? current->objectName() : QString();
}

void SelectFormatVC::viewWillAppear()
{
    // The raw value of the format type serves as both segment index and page index, so the enum's
    // order must match the stack's: video 0, audio 1, device 2, social 3.
    const int tag = rawValue(m_currentSelectedFormatType);
    m_formatTypeSegment->setSelectedSegment(tag);
    m_formatTypeTabView->setCurrentIndex(tag);

    // Video media enables every segment except audio when merging; audio media enables only the
    // audio segment. For example, video with isMerge true leaves audio disabled, while audio with
    // isMerge true keeps it enabled.
    const bool video = m_mediaType == ZVMediaType::Video;
    m_formatTypeSegment->setSegmentEnabled(video, 0);
    m_formatTypeSegment->setSegmentEnabled(!video || !m_isMerge, 1);
    m_formatTypeSegment->setSegmentEnabled(video, 2);
    m_formatTypeSegment->setSegmentEnabled(video, 3);
    // The media's main tab is reset to its first group and preset on each showing.
    tabView(video ? ZVFormatType::VideoFormat : ZVFormatType::AudioFormat)
            ->selectFirstGroupAndPreset();
    // Another picker may have chosen a group of a tab's kind since; each tab shows the presets of
    // the group it highlights.
    for (auto type : {ZVFormatType::VideoFormat,
                      ZVFormatType::AudioFormat,
                      ZVFormatType::DeviceFormat,
                      ZVFormatType::SocialFormat})
        tabView(type)->showPresetsOfSelectedGroup();
    // The tab in view decides the choice, whichever tab's tables were reset.
    if (auto *shown = qobject_cast<FormatTabView *>(m_formatTypeTabView->currentWidget()))
        shown->reportSelection();
}

QWidget *SelectFormatVC::initialFocusWidget() const
{
    // The arrow keys move through the presets of the tab in view from the start.
    auto *shown = qobject_cast<FormatTabView *>(m_formatTypeTabView->currentWidget());
    // A null result makes the overlay fall back to its own widget for the first focus.
    return shown ? shown->rightMenuTableView() : nullptr;
}

void SelectFormatVC::changeType(int segment)
{
    m_formatTypeTabView->setCurrentIndex(segment);
}

void SelectFormatVC::tabViewDidSelectTabViewItem(int index)
{
    QWidget *item = m_formatTypeTabView->widget(index);
    // Pages without an identifier are ignored.
    if (!item || item->objectName().isEmpty())
        return;
    Console::line(QStringLiteral("Select Tab: ") + item->objectName());
    // The identifier's position is cast to ZVFormatType, so kTabIdentifiers must list the tabs in
    // the enum's raw-value order.
    const qsizetype tab = kTabIdentifiers.indexOf(item->objectName());
    if (tab < 0)
        return;
    tabView(static_cast<ZVFormatType>(tab))->selectFirstGroupAndPreset();
}

void SelectFormatVC::didSelectFormat(const std::optional<ZVTargetFormat> &format)
{
    // The optional is copied into the member and edited there, so the tab's own preset is not
    // changed.
    m_selectedFormat = format;
    if (m_selectedFormat && m_selectedFormat->type == ZVFormatType::VideoFormat) {
        // For a video preset, the first of the comma-separated encoders becomes the selected one;
        // "x,y" gives "x". Other presets are kept as reported.
        m_selectedFormat->videoSelectedEncoder = firstItem(m_selectedFormat->videoEncoder);
        m_selectedFormat->videoSelectedRealEncoder = firstItem(m_selectedFormat->videoRealEncoder);
    }
}

void SelectFormatVC::confirmSelection()
{
    if (m_selectedFormat) {
        // The audio notification is used only for an audio preset chosen for audio media. Every
        // other case, such as an audio preset for a video task, goes out as video.
        const bool audio = m_selectedFormat->type == ZVFormatType::AudioFormat
                           && m_mediaType == ZVMediaType::Audio;
        const QString name = editedNotification(audio, m_isGeneralSelection);
        // announce posts nothing when a task was set and no longer exists.
        announce(name, m_selectedFormat);
    }
    // The overlay closes whether or not anything was announced; with no preset, nothing is posted.
    removeFromSuperview();
}

void SelectFormatVC::cancelSelection()
{
    removeFromSuperview();
}
