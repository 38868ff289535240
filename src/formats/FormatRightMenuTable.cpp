/*
 * Shows a tab's presets as rows made of a name and detail texts, and passes the selected preset to
 * the delegate. setDataList rebuilds the rows with signals blocked and then either selects row 0
 * or, for an empty list, reports no preset itself, so every reload reaches the delegate. The row
 * texts depend on the tab kind: social presets show a translated name and their whole encoder
 * list, audio presets show encoder, channel mode, bit rate and sample rate, and other presets show
 * frame rate, resolution, first video encoder and audio encoder.
 */
#include "formats/FormatRightMenuTable.h"

#include "formats/FormatRowDelegate.h"
#include "formats/ZVAudioSettingsControls.h"

namespace {

QString filled(const char *key, const QString &value)
{
    // The key's translated template has its %1 replaced by the value.
    return qtTrId(key).arg(value);
}

// A rate the preset leaves open is chosen at conversion time, as the editors say.
QString orAuto(const QString &value)
{
    return value.isEmpty() ? qtTrId("Format.Property.Auto") : value;
}

QString firstItem(const std::optional<QString> &list)
{
    // For example, "h264,hevc" gives "h264", and an absent list gives an empty string.
    return list ? list->section(QLatin1Char(','), 0, 0) : QString();
}

} // namespace

FormatRightMenuTable::FormatRightMenuTable(ZVFormatType kind, QWidget *parent)
    : QListWidget(parent)
    , m_kind(kind)
{
    FormatRowDelegate::install(this, QStringLiteral("ColorSelected"));
    setUniformItemSizes(true);
    connect(this,
            &QListWidget::itemSelectionChanged,
            this,
            &FormatRightMenuTable::selectionDidChange);
}

void FormatRightMenuTable::setDataList(const QList<ZVTargetFormat> &presets)
{
    {
        const QSignalBlocker quiet(this);
        m_dataList = presets;
        clear();
        for (const ZVTargetFormat &preset : presets) {
            auto *item = new QListWidgetItem(nameText(m_kind, preset), this);
            // FormatRowDelegate reads this role to draw the detail lines under the name.
            item->setData(FormatRowDelegate::kDetailsRole, detailTexts(m_kind, preset));
        }
    }
    // The old selection went with the old rows, so this is always a change the picker hears of.
    if (!m_dataList.isEmpty())
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    else
        selectionDidChange();
}

std::optional<ZVTargetFormat> FormatRightMenuTable::selectedPreset() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Rows are created in the same order as m_dataList, so the row number is the preset's index.
    const int index = row(selected.first());
    if (index < 0 || index >= m_dataList.size())
        return std::nullopt;
    return m_dataList.at(index);
}

void FormatRightMenuTable::selectionDidChange()
{
    // With no delegate set, a change of selection goes nowhere.
    if (m_selectFormatDelegate)
        m_selectFormatDelegate->didSelectFormat(selectedPreset());
}

QString FormatRightMenuTable::nameText(ZVFormatType kind, const ZVTargetFormat &preset)
{
    // For social presets the stored name is a translation id.
    if (kind == ZVFormatType::SocialFormat)
        return qtTrId(preset.name.toUtf8().constData());
    return ZVAudioSettingsControls::presetTitle(preset);
}

QStringList FormatRightMenuTable::detailTexts(ZVFormatType kind, const ZVTargetFormat &preset)
{
    const QString audioEncoder = preset.audioEncoder.value_or(QString());
    if (kind == ZVFormatType::AudioFormat) {
        const QString mode
                = preset.audioMode ? audioModeTitles().at(rawValue(*preset.audioMode)) : QString();
        // A missing rate and BitRateAuto both show as Auto.
        const bool autoRate
                = !preset.audioBitRate || *preset.audioBitRate == ZVAudioBitRate::BitRateAuto;
        const QString rate = autoRate ? qtTrId("Format.Property.Auto")
                                      : bitRateText(bitsPerSecond(*preset.audioBitRate));
        // For example, 44100 shows as "44100 HZ", and an absent rate becomes Auto through orAuto.
        const QString samples = preset.audioSampleRate
                                        ? QString::number(samplesPerSecond(*preset.audioSampleRate))
                                                  + QStringLiteral(" HZ")
                                        : QString();
        return {filled("Format.Audio.AudioEncoder", audioEncoder),
                filled("Format.Audio.Soundtrack", mode),
                filled("Format.Audio.Bitrate", rate),
                filled("Format.Audio.SampleRate", orAuto(samples))};
    }
    const QString fps = preset.videoFrameRate
                                ? frameRateText(framesPerSecond(*preset.videoFrameRate))
                                : QString();
    // Social presets show the full stored encoder string, while the other kinds show only its
    // first entry.
    const QString encoder = kind == ZVFormatType::SocialFormat
                                    ? preset.videoEncoder.value_or(QString())
                                    : firstItem(preset.videoEncoder);
    return {filled("Format.Video.Framerate", orAuto(fps)),
            filled("Format.Video.Resolution", resolutionValueText(preset.videoResolution)),
            filled("Format.Video.VideoEncoder", encoder),
            filled("Format.Video.AudioEncoder", audioEncoder)};
}
