/*
 * Builds the audio-preset overlay: a title, the shared audio settings controls bound to the edited
 * preset, and confirm and cancel buttons. Each showing reloads title and controls from the stored
 * preset; confirming announces the preset under a notification chosen from fromVideo and
 * isGeneralSelection, then closes.
 */
#include "formats/EditAudioFormatVC.h"

#include "model/ZVNotifications.h"

#include <QBoxLayout>
#include <QFormLayout>

EditAudioFormatVC::EditAudioFormatVC(bool isGeneralSelection, QObject *parent)
    : ZVOverlayController(parent)
    , m_isGeneralSelection(isGeneralSelection)
{}

void EditAudioFormatVC::buildContent(QBoxLayout *panel)
{
    centerView()->setMinimumWidth(400);
    m_formatNameLabel = makeTitleLabel();
    panel->addWidget(m_formatNameLabel);

    auto *form = new QFormLayout;
    panel->addLayout(form);
    // The lambda reads m_audioFormat when it is called, not when the controls are built, so it
    // gives null while no preset is set.
    m_audio = new ZVAudioSettingsControls(
            form, [this] { return m_audioFormat ? &*m_audioFormat : nullptr; }, this);
    addButtonRow(panel, this, &EditAudioFormatVC::confirmEdit, &EditAudioFormatVC::cancelSelection);
}

void EditAudioFormatVC::refreshEditor()
{
    if (!m_audioFormat)
        return;
    m_formatNameLabel->setText(ZVAudioSettingsControls::presetTitle(*m_audioFormat));
    m_audio->load(*m_audioFormat);
}

void EditAudioFormatVC::confirmEdit()
{
    announce(editedNotification(!m_fromVideo, m_isGeneralSelection), m_audioFormat);
    removeFromSuperview();
}

void EditAudioFormatVC::cancelSelection()
{
    removeFromSuperview();
}
