/*
 * Builds four labelled pop-up rows in a form and keeps them tied to a format reached through a
 * callback. load fills the rows from a preset without changing it. A user's choice in the mode,
 * sample rate or bit rate row is turned back into an enum by its index and written into the format
 * the callback returns, if any. Two static helpers serve the editors: a preset's display title and
 * a clamped integer read from a text field.
 */
#include "formats/ZVAudioSettingsControls.h"

#include "kit/PopUpButton.h"
#include "model/ZVNumberText.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

#include <limits>

namespace {

// Adds a translated label and a pop-up at least 200 pixels wide as one form row.
QComboBox *addRow(QFormLayout *form, const char *labelKey)
{
    auto *box = new PopUpButton;
    box->setMinimumWidth(200);
    form->addRow(qtTrId(labelKey), box);
    return box;
}

// Replaces all items and then selects the given index.
void fill(QComboBox *box, const QStringList &titles, int selected)
{
    box->clear();
    box->addItems(titles);
    box->setCurrentIndex(selected);
}

} // namespace

ZVAudioSettingsControls::ZVAudioSettingsControls(QFormLayout *form, Target target, QObject *parent)
    : QObject(parent)
    , m_target(std::move(target))
{
    m_audioEncoderPopupBtn = addRow(form, "FormatEditor.Label.AudioEncoder");
    m_audioModePopupBtn = addRow(form, "FormatEditor.Label.AudioMode");
    m_audioSampleRatePopupBtn = addRow(form, "FormatEditor.Label.SampleRate");
    m_audioBitratePopupBtn = addRow(form, "FormatEditor.Label.AudioBitRate");
    // activated fires only on a user's choice, so the setCurrentIndex calls in load write nothing
    // back.
    connect(m_audioEncoderPopupBtn,
            &QComboBox::activated,
            this,
            &ZVAudioSettingsControls::changeAudioEncoder);
    connect(m_audioModePopupBtn,
            &QComboBox::activated,
            this,
            &ZVAudioSettingsControls::changeAudioMode);
    connect(m_audioSampleRatePopupBtn,
            &QComboBox::activated,
            this,
            &ZVAudioSettingsControls::changeSampleRate);
    connect(m_audioBitratePopupBtn,
            &QComboBox::activated,
            this,
            &ZVAudioSettingsControls::changeAudioBitrate);
}

void ZVAudioSettingsControls::load(const ZVTargetFormat &format)
{
    m_audioEncoderPopupBtn->clear();
    // The encoder row holds at most the preset's own encoder and stays empty when the preset has
    // none.
    if (format.audioEncoder) {
        m_audioEncoderPopupBtn->addItem(*format.audioEncoder);
        m_audioEncoderPopupBtn->setCurrentIndex(0);
    }
    // The titles must follow the enum's raw-value order, since a chosen index is stored as that
    // raw value; a missing mode shows the first item.
    fill(m_audioModePopupBtn,
         audioModeTitles(),
         format.audioMode ? rawValue(*format.audioMode) : 0);
    // A preset without a sample rate keeps the source's; the item after the rates says so and
    // stores none again when chosen.
    fill(m_audioSampleRatePopupBtn,
         format.audioSampleRate ? sampleRateTitles()
                                : sampleRateTitles() + QStringList{qtTrId("Format.Property.Auto")},
         format.audioSampleRate ? rawValue(*format.audioSampleRate)
                                : enumCaseCount<ZVAudioSampleRate>());
    // A missing bit rate shows the first item without storing it.
    fill(m_audioBitratePopupBtn,
         audioBitRateTitles(),
         format.audioBitRate ? rawValue(*format.audioBitRate) : 0);
}

void ZVAudioSettingsControls::changeAudioMode(int index)
{
    // A null target, such as when no format is being edited, drops the choice.
    if (ZVTargetFormat *format = m_target())
        format->audioMode = enumFromRaw<ZVAudioMode>(index);
}

void ZVAudioSettingsControls::changeSampleRate(int index)
{
    if (ZVTargetFormat *format = m_target())
        format->audioSampleRate = enumFromRaw<ZVAudioSampleRate>(index);
}

void ZVAudioSettingsControls::changeAudioBitrate(int index)
{
    if (ZVTargetFormat *format = m_target())
        format->audioBitRate = enumFromRaw<ZVAudioBitRate>(index);
}

QString ZVAudioSettingsControls::presetTitle(const ZVTargetFormat &format)
{
    // The name is looked up as a translation id, and the group is joined to it by one space.
    return format.group + QLatin1Char(' ') + qtTrId(format.name.toUtf8().constData());
}

qint64 ZVAudioSettingsControls::integerValue(const QLineEdit *field)
{
    // Surrounding spaces are dropped before parsing.
    const QString text = field->text().trimmed();
    if (const std::optional<qint64> value = ZVNumberText::wholeInteger(text))
        return *value;
    // A number too long for 64 bits stands for the limit on its own side.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    // When wholeInteger gives no value, text that is not just an optional sign and digits, such as
    // "12a" or an empty field, gives 0. Twenty nines give the maximum, and a minus sign before
    // them gives the minimum.
    if (!digits.match(text).hasMatch())
        return 0;
    return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                             : std::numeric_limits<qint64>::max();
}
