#pragma once

#include "screens/TaskTableCellView.h"

class EditAudioFormatVC;
class ElidedLabel;
class QComboBox;
struct ZVMedia;

// A convert-audio row: the source's album art, title, "artist - album" line and properties with
// its audio-track pop-up, beside the target format with the estimated size. Audio tasks run in
// their own pool and have no preview; the row always edits with the audio editor.
class ConvertAudioTableCellView : public TaskTableCellView
{
    Q_OBJECT
public:
    static constexpr QSize kAlbumSize{90, 90};

    explicit ConvertAudioTableCellView(QWidget *parent = nullptr);
    ~ConvertAudioTableCellView() override;

    void showTask(const ZVTask &task, bool selected) override;
    void showSelectFormatView() override;
    void showEditFormatView() override;
    void setTaskControlsEnabled(bool enabled) override;

    // The estimated output size of the format over the media's duration.
    static QString convertedSizeText(const ZVTargetFormat &format, float durationSeconds);

    QWidget *albumView() const;
    AspectFillImageView *albumImage() const { return thumbnailImage(); }
    ElidedLabel *audioName() const { return m_audioName; }
    ElidedLabel *artistAlbumLabel() const { return m_artistAlbumLabel; }
    QLabel *audioFormat() const { return m_audioFormat; }
    QLabel *audioSize() const { return m_audioSize; }
    QLabel *audioBitrate() const { return m_audioBitrate; }
    QLabel *audioDuration() const { return m_audioDuration; }
    QLabel *convertedFormat() const { return m_convertedFormat; }
    QLabel *convertedSize() const { return m_convertedSize; }
    QLabel *convertedBitrate() const { return m_convertedBitrate; }
    QLabel *convertedDuration() const { return m_convertedDuration; }
    QComboBox *audioPopUpButton() const { return m_audioPopUpButton; }
    EditAudioFormatVC *editFormatVC() const { return m_editFormatVC; }

protected:
    qsizetype runningPoolCount() const override;
    qint64 poolLimit() const override;
    qint64 startSession(const QString &targetFolder,
                        qsizetype index,
                        const ZVTask &task,
                        bool preview) override;
    void recordStartEvents(const ZVTask &task) override;
    bool supportsPreview() const override { return false; }

private:
    void fillSource(const ZVMedia &media);
    void fillTarget(const ZVMedia &media, const ZVTargetFormat &format);

    ElidedLabel *m_audioName = nullptr;
    ElidedLabel *m_artistAlbumLabel = nullptr;
    QLabel *m_audioFormat = nullptr;
    QLabel *m_audioSize = nullptr;
    QLabel *m_audioBitrate = nullptr;
    QLabel *m_audioDuration = nullptr;
    QLabel *m_convertFormatIcon = nullptr;
    QLabel *m_convertedFormat = nullptr;
    QLabel *m_convertedSize = nullptr;
    QLabel *m_convertedBitrate = nullptr;
    QLabel *m_convertedDuration = nullptr;
    QComboBox *m_audioPopUpButton = nullptr;
    EditAudioFormatVC *m_editFormatVC = nullptr;
};
