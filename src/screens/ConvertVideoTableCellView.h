#pragma once

#include "screens/TaskTableCellView.h"

#include <QPointer>

class EditAudioFormatVC;
class EditVideoFormatVC;
class ElidedLabel;
class QComboBox;
struct ZVMedia;

// A convert-video row: the source's properties with its audio-track and subtitle pop-ups, and
// what the task's format will make of it, with the frame-rate warning.
//
// Pop-up layouts, which the engine reads back from the stored item indexes:
//   audio:    All, None, separator, one item per audio track (empty without tracks);
//   subtitle: [All when the source has text subtitles only], None, separator, the internal
//             subtitles, the external ones, then the two fixed items (a separator and the item
//             that adds a subtitle file).
class ConvertVideoTableCellView : public TaskTableCellView
{
    Q_OBJECT
public:
    explicit ConvertVideoTableCellView(QWidget *parent = nullptr);
    ~ConvertVideoTableCellView() override;

    void showTask(const ZVTask &task, bool selected) override;
    void showSelectFormatView() override;
    void showEditFormatView() override;
    void setTaskControlsEnabled(bool enabled) override;

    // Selects an item of the subtitle pop-up without reporting a choice.
    void selectSubtitleItem(qsizetype itemIndex);
    // Inserts an external subtitle's item before the two fixed items; its index.
    qsizetype insertSubtitleItem(const QString &name);

    ElidedLabel *videoName() const { return m_videoName; }
    QLabel *videoFormat() const { return m_videoFormat; }
    QLabel *videoSize() const { return m_videoSize; }
    QLabel *videoResolution() const { return m_videoResolution; }
    QLabel *videoDuration() const { return m_videoDuration; }
    QLabel *videoFrameRate() const { return m_videoFrameRate; }
    QLabel *videoBitRate() const { return m_videoBitRate; }
    QLabel *convertFormatIcon() const { return m_convertFormatIcon; }
    QLabel *convertedFormat() const { return m_convertedFormat; }
    QLabel *convertedSize() const { return m_convertedSize; }
    QLabel *convertedResolution() const { return m_convertedResolution; }
    QLabel *convertedDuration() const { return m_convertedDuration; }
    QLabel *convertedFrameRate() const { return m_convertedFrameRate; }
    QLabel *convertedBitRate() const { return m_convertedBitRate; }
    FlatButton *framerateWarningBtn() const { return m_framerateWarningBtn; }
    QComboBox *audioPopUpButton() const { return m_audioPopUpButton; }
    QComboBox *subtitlePopUpButton() const { return m_subtitlePopUpButton; }
    EditVideoFormatVC *editFormatVC() const { return m_editFormatVC; }
    EditAudioFormatVC *editAudioFormatVC() const { return m_editAudioFormatVC; }

protected:
    qint64 startSession(const QString &targetFolder,
                        qsizetype index,
                        const ZVTask &task,
                        bool preview) override;
    void recordStartEvents(const ZVTask &task) override;

private:
    void fillSource(const ZVMedia &media);
    void fillAudioPopUp(const ZVMedia &media);
    void fillSubtitlePopUp(const ZVMedia &media);
    void fillAudioTarget(const ZVTargetFormat &format);
    void fillVideoTarget(const ZVMedia &media, const ZVTargetFormat &format);
    void changeAudio(int itemIndex);
    void changeSubtitle(int itemIndex);
    void showWarning(const char *key);

    ElidedLabel *m_videoName = nullptr;
    QLabel *m_videoFormat = nullptr;
    QLabel *m_videoSize = nullptr;
    QLabel *m_videoResolution = nullptr;
    QLabel *m_videoDuration = nullptr;
    QLabel *m_videoFrameRate = nullptr;
    QLabel *m_videoBitRate = nullptr;
    QLabel *m_convertFormatIcon = nullptr;
    QLabel *m_convertedFormat = nullptr;
    QLabel *m_convertedSize = nullptr;
    QLabel *m_convertedResolution = nullptr;
    QLabel *m_convertedDuration = nullptr;
    QLabel *m_convertedFrameRate = nullptr;
    QLabel *m_convertedBitRate = nullptr;
    FlatButton *m_framerateWarningBtn = nullptr;
    QComboBox *m_audioPopUpButton = nullptr;
    QComboBox *m_subtitlePopUpButton = nullptr;
    EditVideoFormatVC *m_editFormatVC = nullptr;
    EditAudioFormatVC *m_editAudioFormatVC = nullptr;
};
