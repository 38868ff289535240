#pragma once

#include "formats/ZVAudioSettingsControls.h"
#include "formats/ZVOverlayController.h"
#include "model/ZVTargetFormat.h"

#include <QLabel>
#include <QPointer>

#include <optional>

// The overlay in which an audio preset's channel mode, sample rate and bit rate are changed, for
// convert-audio tasks and for convert-video tasks on an audio preset (fromVideo), which decides
// the announcement.
//
// Opening: construct with isGeneralSelection (Modify All) or not (a task row, then also setTask),
// setAudioFormat and setFromVideo, then showIn the host view.
class EditAudioFormatVC : public ZVOverlayController
{
    Q_OBJECT
public:
    explicit EditAudioFormatVC(bool isGeneralSelection, QObject *parent = nullptr);

    std::optional<ZVTargetFormat> audioFormat() const { return m_audioFormat; }
    void setAudioFormat(const std::optional<ZVTargetFormat> &format) { m_audioFormat = format; }
    bool fromVideo() const { return m_fromVideo; }
    void setFromVideo(bool fromVideo) { m_fromVideo = fromVideo; }
    bool isGeneralSelection() const { return m_isGeneralSelection; }

    QLabel *formatNameLabel() const { return m_formatNameLabel; }
    ZVAudioSettingsControls *audioControls() const { return m_audio; }

    void refreshEditor();
    void confirmEdit();
    void cancelSelection();

protected:
    void buildContent(QBoxLayout *panel) override;
    void viewWillAppear() override { refreshEditor(); }

private:
    std::optional<ZVTargetFormat> m_audioFormat;
    bool m_fromVideo = false;
    bool m_isGeneralSelection = false;
    QPointer<QLabel> m_formatNameLabel;
    QPointer<ZVAudioSettingsControls> m_audio;
};
