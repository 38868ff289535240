/*
 * Declares the video preset editor's limits, state and actions. The change methods each write one
 * property of the held copy at once. The show and cancel pairs swap a pop-up for its custom row
 * and back, and confirmEdit commits the custom rows and announces. viewWillAppear reloads every
 * control from the copy, so setVideoFormat has to come before showing. Widgets are held through
 * QPointer, so once a widget is destroyed its accessor returns null.
 */
#pragma once

#include "formats/ZVAudioSettingsControls.h"
#include "formats/ZVOverlayController.h"
#include "model/ZVTargetFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <optional>

// The overlay in which a video preset's encoder, size, frame rate, bit rate and audio settings are
// changed. It edits its own copy; confirming announces the copy with the custom values brought
// within their limits.
//
// Opening: construct with isGeneralSelection (Modify All) or not (a task row, then also setTask),
// setVideoFormat with a copy of the task's format, then showIn the host view.
class EditVideoFormatVC : public ZVOverlayController
{
    Q_OBJECT
public:
    // These limit each side of a typed custom size, both when a field finishes editing and at
    // confirm time.
    static constexpr qint64 kMinSide = 100;
    static constexpr qint64 kMaxSide = 7680;
    // These limits are in kilobits per second. The format stores the value times 1000, so the
    // stored range is 10000 to 100000000.
    static constexpr qint64 kMinKbps = 10;
    static constexpr qint64 kMaxKbps = 100000;

    explicit EditVideoFormatVC(bool isGeneralSelection, QObject *parent = nullptr);

    std::optional<ZVTargetFormat> videoFormat() const { return m_videoFormat; }
    // This replaces the copy. The controls show it only from the next viewWillAppear.
    void setVideoFormat(const std::optional<ZVTargetFormat> &format) { m_videoFormat = format; }
    bool isGeneralSelection() const { return m_isGeneralSelection; }
    // These stay true while the matching custom row is shown. They are set only through
    // setCustomResolutionShown and setCustomBitRateShown.
    bool isCustomResolution() const { return m_isCustomResolution; }
    bool isCustomBitrate() const { return m_isCustomBitrate; }

    QLabel *formatNameLabel() const { return m_formatNameLabel; }
    QComboBox *videoEncoderPopupBtn() const { return m_videoEncoderPopupBtn; }
    QComboBox *videoResolutionPopupBtn() const { return m_videoResolutionPopupBtn; }
    QComboBox *videoFrameratePopupBtn() const { return m_videoFrameratePopupBtn; }
    QComboBox *videoBitratePopupBtn() const { return m_videoBitratePopupBtn; }
    ZVAudioSettingsControls *audioControls() const { return m_audio; }
    QWidget *customResolutionView() const { return m_customResolutionView; }
    QLineEdit *customWidthTextField() const { return m_customWidthTextField; }
    QLineEdit *customHeightTextField() const { return m_customHeightTextField; }
    QWidget *customBitRateView() const { return m_customBitRateView; }
    QLineEdit *customBitRateTextField() const { return m_customBitRateTextField; }
    QAbstractButton *cancelCustomResolutionButton() const { return m_cancelCustomResolutionButton; }
    QAbstractButton *cancelCustomBitRateButton() const { return m_cancelCustomBitRateButton; }

    void showCustomResolutionView();
    void showCustomBitRateView();
    void cancelCustomResolution();
    void cancelCustomBitRate();
    void confirmEdit();
    void cancelSelection();
    void changeVideoEncoder(int index);
    void changeResolution(int index);
    void changeFramerate(int index);
    void changeVideoBitrate(int index);

protected:
    void buildContent(QBoxLayout *panel) override;
    void viewWillAppear() override { loadFormatIntoControls(); }

private:
    void loadFormatIntoControls();
    void controlTextDidEndEditing(QLineEdit *field);
    void setCustomResolutionShown(bool shown);
    void setCustomBitRateShown(bool shown);
    // The pointer goes into the optional and is null when it is empty. It stays valid only until
    // m_videoFormat is replaced.
    ZVTargetFormat *editedFormat() { return m_videoFormat ? &*m_videoFormat : nullptr; }

    std::optional<ZVTargetFormat> m_videoFormat;
    bool m_isGeneralSelection = false;
    bool m_isCustomResolution = false;
    bool m_isCustomBitrate = false;
    QPointer<QLabel> m_formatNameLabel;
    QPointer<QComboBox> m_videoEncoderPopupBtn;
    QPointer<QComboBox> m_videoResolutionPopupBtn;
    QPointer<QComboBox> m_videoFrameratePopupBtn;
    QPointer<QComboBox> m_videoBitratePopupBtn;
    QPointer<ZVAudioSettingsControls> m_audio;
    QPointer<QWidget> m_customResolutionView;
    QPointer<QLineEdit> m_customWidthTextField;
    QPointer<QLineEdit> m_customHeightTextField;
    QPointer<QWidget> m_customBitRateView;
    QPointer<QLineEdit> m_customBitRateTextField;
    QPointer<QAbstractButton> m_cancelCustomResolutionButton;
    QPointer<QAbstractButton> m_cancelCustomBitRateButton;
};
