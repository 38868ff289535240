#pragma once

#include "formats/ZVOverlayController.h"
#include "kit/ZVSliderCell.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <vector>

struct ZVTask;

// The overlay in which one compress task's bit rate, size, frame rate and mode are set, with a
// live estimate of the output size. The slider's bounds are written into the task itself, which
// is found again by its id each time: a task removed meanwhile gets nothing, and no other task
// receives its bounds or its format.
//
// Opening (a compress task row): setTask(id, ZVTaskType::CompressVideo), setMedia and
// setCompressFormat with the task's values, then showIn the window's content view. Confirming
// announces "kNotificationVideoCompressEdited" with the edited format.
class EditCompressFormatVC : public ZVOverlayController
{
    Q_OBJECT
public:
    // The mode in which the encoder picks the quality and no target bit rate applies.
    static constexpr qint64 kAutomaticMode = 1;

    explicit EditCompressFormatVC(QObject *parent = nullptr);

    // Whether the source's codec lets the user choose the mode; the others are always compressed
    // at their target bit rate.
    static bool offersModeChoice(const ZVMedia &media);

    std::optional<ZVMedia> media() const { return m_media; }
    void setMedia(const std::optional<ZVMedia> &media) { m_media = media; }
    std::optional<ZVTargetFormat> compressFormat() const { return m_compressFormat; }
    void setCompressFormat(const std::optional<ZVTargetFormat> &format)
    {
        m_compressFormat = format;
    }
    qint32 targetBitRate() const { return m_targetBitRate; }

    QLabel *outputFileSizeLabel() const { return m_outputFileSizeLabel; }
    ZVSliderCell *qualitySlider() const { return m_qualitySlider; }
    QComboBox *resolutionPopupBtn() const { return m_resolutionPopupBtn; }
    QComboBox *framerRatePopUpBtn() const { return m_framerRatePopUpBtn; }
    QComboBox *compressModeBtn() const { return m_compressModeBtn; }
    QLineEdit *bitRateTextField() const { return m_bitRateTextField; }
    // The slider's position, 0 at the lower bound and 1 at the upper one.
    double sliderPosition() const;

    // The texts of the size label: "~" and the size, and the saving with "%"; none for a figure
    // that cannot be computed.
    struct SizeEstimate
    {
        std::optional<QString> size;
        std::optional<QString> saving;
    };
    static SizeEstimate estimateText(qint64 fileSizeBytes,
                                     float durationSeconds,
                                     const std::optional<qint64> &bitRateBps);

    void refreshCompressEditor();
    void updateBitRateBounds(bool recompute);
    void updateBitRateField();
    void updateOutputFileSize();
    void recomputeBitRate();
    void changeResolution(int index);
    void changeFrameRate(int index);
    void changeQuality(int sliderValue);
    void confirmEdit();
    void cancelSelection();
    void changeCompressMode(int index);
    void applyCompressMode();

protected:
    void buildContent(QBoxLayout *panel) override;
    void viewWillAppear() override { refreshCompressEditor(); }

private:
    ZVTask *task() const;
    std::pair<qint64, qint64> bounds() const;
    qint64 currentMode() const;
    bool isAutomatic() const;
    bool hasVideoStream() const;
    void placeSlider(qint64 bitRate);
    std::optional<qint64> typedBitRate(qint64 kbps) const;
    void controlTextDidEndEditing();

    QPointer<QLabel> m_outputFileSizeLabel;
    QPointer<ZVSliderCell> m_qualitySlider;
    QPointer<QComboBox> m_resolutionPopupBtn;
    QPointer<QComboBox> m_framerRatePopUpBtn;
    QPointer<QComboBox> m_compressModeBtn;
    QPointer<QLineEdit> m_bitRateTextField;
    std::optional<ZVMedia> m_media;
    std::optional<ZVTargetFormat> m_compressFormat;
    bool m_isCancel = false;
    qint32 m_targetBitRate = 0;
    std::vector<ZVVideoResolution> m_resolutionList;
};
