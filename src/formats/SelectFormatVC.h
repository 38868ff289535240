/*
 * Declares the format picker overlay, its four tab pages and the state that viewWillAppear reads
 * to set them up before each showing.
 */
#pragma once

#include "formats/AudioFormatView.h"
#include "formats/DeviceFormatView.h"
#include "formats/SelectFomatDelegate.h"
#include "formats/SocialFormatView.h"
#include "formats/VideoFormatView.h"
#include "formats/ZVOverlayController.h"
#include "kit/ZVSegmentCell.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"

#include <QPointer>
#include <QStackedWidget>
#include <QStringList>

#include <optional>

// The overlay in which a target preset is picked for one task or for all selected tasks. The
// confirmed preset is announced by notification; the observing screen applies it.
//
// Opening for one task: setTask(id, exists), mediaType, currentSelectedFormatType, then showIn
// the window's content view. Modify All: construct with isGeneralSelection true, set mediaType,
// currentSelectedFormatType and isMerge, then showIn the main screen's view.
class SelectFormatVC : public ZVOverlayController, public SelectFomatDelegate
{
    Q_OBJECT
public:
    // Page identifiers in stack order. Their positions are cast to ZVFormatType when the page
    // changes, so this order follows that enum's raw values.
    static inline const QStringList kTabIdentifiers{QStringLiteral("VideoItem"),
                                                    QStringLiteral("AudioItem"),
                                                    QStringLiteral("DeviceItem"),
                                                    QStringLiteral("SocialItem")};

    // isGeneralSelection is fixed here and selects the general edited notification on confirm.
    explicit SelectFormatVC(bool isGeneralSelection, QObject *parent = nullptr);

    ZVMediaType mediaType() const { return m_mediaType; }
    void setMediaType(ZVMediaType type) { m_mediaType = type; }
    bool isGeneralSelection() const { return m_isGeneralSelection; }
    bool isMerge() const { return m_isMerge; }
    // With video media, a merge disables the audio segment.
    void setIsMerge(bool merge) { m_isMerge = merge; }
    ZVFormatType currentSelectedFormatType() const { return m_currentSelectedFormatType; }
    // Read by viewWillAppear to pick the starting segment and page by raw value.
    void setCurrentSelectedFormatType(ZVFormatType type) { m_currentSelectedFormatType = type; }
    // The last reported preset, or none. For a video preset, its selected encoders are already set
    // to the first ones listed.
    std::optional<ZVTargetFormat> selectedFormat() const { return m_selectedFormat; }

    QStackedWidget *formatTypeTabView() const { return m_formatTypeTabView; }
    ZVSegmentCell *formatTypeSegment() const { return m_formatTypeSegment; }
    VideoFormatView *videoFormatView() const { return m_videoFormatView; }
    AudioFormatView *audioFormatView() const { return m_audioFormatView; }
    DeviceFormatView *deviceFormatView() const { return m_deviceFormatView; }
    SocialFormatView *socialFormatView() const { return m_socialFormatView; }
    // Maps a kind to its page; unknown kinds give the video page.
    FormatTabView *tabView(ZVFormatType type) const;
    // The object name of the page in view, or empty when there is none.
    QString selectedTabIdentifier() const;

    // Switches the page to the given segment index.
    void changeType(int segment);
    void confirmSelection();
    void cancelSelection();
    void didSelectFormat(const std::optional<ZVTargetFormat> &format) override;

protected:
    void buildContent(QBoxLayout *panel) override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    QWidget *initialFocusWidget() const override;

private:
    void configureTabs();
    void tabViewDidSelectTabViewItem(int index);

    // Guarded pointers: they read null before buildContent has made the widgets and after a widget
    // is destroyed.
    QPointer<QStackedWidget> m_formatTypeTabView;
    QPointer<ZVSegmentCell> m_formatTypeSegment;
    QPointer<VideoFormatView> m_videoFormatView;
    QPointer<AudioFormatView> m_audioFormatView;
    QPointer<DeviceFormatView> m_deviceFormatView;
    QPointer<SocialFormatView> m_socialFormatView;
    // Decides which segments are enabled and, together with the preset's type, which notification
    // a confirm posts.
    ZVMediaType m_mediaType = ZVMediaType::Video;
    bool m_isGeneralSelection = false;
    bool m_isMerge = false;
    ZVFormatType m_currentSelectedFormatType = ZVFormatType::VideoFormat;
    std::optional<ZVTargetFormat> m_selectedFormat;
};
