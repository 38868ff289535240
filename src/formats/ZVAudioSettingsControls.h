#pragma once

#include "model/ZVTargetFormat.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>

#include <functional>

class QFormLayout;
class QLineEdit;

// The audio rows that the video and audio editors share: the preset's encoder (shown, not
// changeable), channel mode, sample rate and bit rate. A choice is written at once into the
// format that target() returns.
class ZVAudioSettingsControls : public QObject
{
    Q_OBJECT
public:
    using Target = std::function<ZVTargetFormat *()>;

    ZVAudioSettingsControls(QFormLayout *form, Target target, QObject *parent = nullptr);

    void load(const ZVTargetFormat &format);

    QComboBox *audioEncoderPopupBtn() const { return m_audioEncoderPopupBtn; }
    QComboBox *audioModePopupBtn() const { return m_audioModePopupBtn; }
    QComboBox *audioSampleRatePopupBtn() const { return m_audioSampleRatePopupBtn; }
    QComboBox *audioBitratePopupBtn() const { return m_audioBitratePopupBtn; }

    void changeAudioEncoder(int index) {}
    void changeAudioMode(int index);
    void changeSampleRate(int index);
    void changeAudioBitrate(int index);

    // The title of a preset in an editor: its group and its localised name.
    static QString presetTitle(const ZVTargetFormat &format);
    // A text field's whole-number value, held at the 64-bit limits; 0 when it holds none.
    static qint64 integerValue(const QLineEdit *field);

private:
    Target m_target;
    QPointer<QComboBox> m_audioEncoderPopupBtn;
    QPointer<QComboBox> m_audioModePopupBtn;
    QPointer<QComboBox> m_audioSampleRatePopupBtn;
    QPointer<QComboBox> m_audioBitratePopupBtn;
};
