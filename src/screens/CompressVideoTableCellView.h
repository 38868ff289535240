#pragma once

#include "screens/TaskTableCellView.h"

class EditCompressFormatVC;
class ElidedLabel;
class NamedColorView;

// A compress-video row: the source's properties in a before column and what the task's compress
// settings will make of it in an after column, with the estimated output size. Its one overlay
// is the compress editor; it has no format picker.
class CompressVideoTableCellView : public TaskTableCellView
{
    Q_OBJECT
public:
    explicit CompressVideoTableCellView(QWidget *parent = nullptr);
    ~CompressVideoTableCellView() override;

    void showTask(const ZVTask &task, bool selected) override;
    // The preview is offered for every compress task, whatever its format says.
    void applyTaskStatus(ZVTaskStatus status, std::optional<ZVFormatType> formatType) override;
    void showEditFormatView() override;

    NamedColorView *beforeCompressView() const { return m_beforeCompressView; }
    NamedColorView *afterCompressView() const { return m_afterCompressView; }
    ElidedLabel *videoName() const { return m_videoName; }
    QLabel *videoFormat() const { return m_videoFormat; }
    QLabel *videoBitrate() const { return m_videoBitrate; }
    QLabel *videoResolution() const { return m_videoResolution; }
    QLabel *videoFramerate() const { return m_videoFramerate; }
    QLabel *videoFileSize() const { return m_videoFileSize; }
    QLabel *convertedFormat() const { return m_convertedFormat; }
    QLabel *convertedBitrate() const { return m_convertedBitrate; }
    QLabel *convertedResolution() const { return m_convertedResolution; }
    QLabel *convertedFramerate() const { return m_convertedFramerate; }
    QLabel *convertedFileSize() const { return m_convertedFileSize; }
    EditCompressFormatVC *editFormatVC() const { return m_editFormatVC; }

protected:
    qint64 startSession(const QString &targetFolder,
                        qsizetype index,
                        const ZVTask &task,
                        bool preview) override;
    void recordStartEvents(const ZVTask &task) override;

private:
    // The after column's bit rate and size: automatic for the automatic mode (where the source
    // offers it) or without a bit rate, else the bit rate and "~" with the size it gives over the
    // duration.
    static std::pair<QString, QString> afterBitRateAndSize(const ZVMedia &media,
                                                           const ZVTargetFormat &format);
    // A rounded panel of the column's colour with a heading over a grid of the labels.
    NamedColorView *makeColumnPanel(QVBoxLayout *column,
                                    const QString &colorName,
                                    const char *headingKey,
                                    const QList<QLabel *> &labels);

    NamedColorView *m_beforeCompressView = nullptr;
    NamedColorView *m_afterCompressView = nullptr;
    ElidedLabel *m_videoName = nullptr;
    QLabel *m_videoFormat = nullptr;
    QLabel *m_videoBitrate = nullptr;
    QLabel *m_videoResolution = nullptr;
    QLabel *m_videoFramerate = nullptr;
    QLabel *m_videoFileSize = nullptr;
    QLabel *m_convertedFormat = nullptr;
    QLabel *m_convertedBitrate = nullptr;
    QLabel *m_convertedResolution = nullptr;
    QLabel *m_convertedFramerate = nullptr;
    QLabel *m_convertedFileSize = nullptr;
    EditCompressFormatVC *m_editFormatVC = nullptr;
};
