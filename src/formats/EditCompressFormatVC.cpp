/*
 * Runs the overlay that edits a compress-video preset: a quality slider and a kilobit field for
 * the target bit rate, resolution and frame-rate lists, a bit-rate or automatic mode, and an
 * estimated output size. The slider's range is the minimum and maximum bit rate stored on the
 * edited task, found in the converter manager's compress-video list by task id.
 * refreshCompressEditor fills every control from the preset; each handler writes the preset, then
 * refreshes the other controls. A change of resolution or frame rate asks the manager for a new
 * rate estimate.
 */
#include "formats/EditCompressFormatVC.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVSizeRules.h"
#include "formats/ZVAudioSettingsControls.h"
#include "kit/IntegerFormatter.h"
#include "kit/PopUpButton.h"
#include "kit/ZVSliderCell.h"
#include "model/ComUtil.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// A slider position is value / 1000, so the bit-rate range is split into a thousand steps.
constexpr int kSliderSteps = 1000;
// Beyond this a float no longer names a byte count we can print.
constexpr float kLargestBytes = 9.0e18f;

} // namespace

EditCompressFormatVC::EditCompressFormatVC(QObject *parent)
    : ZVOverlayController(parent)
{}

void EditCompressFormatVC::buildContent(QBoxLayout *panel)
{
    centerView()->setMinimumWidth(460);
    QLabel *title = makeTitleLabel();
    title->setText(qtTrId("FormatEditor.Compress.Title"));
    panel->addWidget(title);

    auto *form = new QFormLayout;
    panel->addLayout(form);
    auto *qualityRow = new QHBoxLayout;
    m_qualitySlider = new ZVSliderCell(Qt::Horizontal);
    m_qualitySlider->setRange(0, kSliderSteps);
    m_bitRateTextField = new QLineEdit;
    m_bitRateTextField->setValidator(new IntegerFormatter(m_bitRateTextField));
    m_bitRateTextField->setFixedWidth(90);
    qualityRow->addWidget(m_qualitySlider, 1);
    qualityRow->addWidget(m_bitRateTextField);
    form->addRow(qtTrId("FormatEditor.Label.Quality"), qualityRow);

    m_resolutionPopupBtn = new PopUpButton;
    form->addRow(qtTrId("FormatEditor.Label.Resolution"), m_resolutionPopupBtn);
    m_framerRatePopUpBtn = new PopUpButton;
    form->addRow(qtTrId("FormatEditor.Label.FrameRate"), m_framerRatePopUpBtn);
    m_compressModeBtn = new PopUpButton;
    // In this order the combo index equals the stored mode: changeCompressMode stores the index
    // and refreshCompressEditor selects int(currentMode()).
    m_compressModeBtn->addItems({qtTrId("FormatEditor.CompressMode.BitRate"),
                                 qtTrId("FormatEditor.CompressMode.Automatic")});
    form->addRow(qtTrId("FormatEditor.Label.CompressMode"), m_compressModeBtn);
    m_outputFileSizeLabel = new QLabel;
    m_outputFileSizeLabel->setTextFormat(Qt::PlainText);
    panel->addWidget(m_outputFileSizeLabel);
    addButtonRow(panel,
                 this,
                 &EditCompressFormatVC::confirmEdit,
                 &EditCompressFormatVC::cancelSelection);

    // Slider moves rewrite the bit rate, so the code that sets the slider itself blocks its
    // signals first.
    connect(m_qualitySlider, &QSlider::valueChanged, this, &EditCompressFormatVC::changeQuality);
    connect(m_resolutionPopupBtn,
            &QComboBox::activated,
            this,
            &EditCompressFormatVC::changeResolution);
    connect(m_framerRatePopUpBtn,
            &QComboBox::activated,
            this,
            &EditCompressFormatVC::changeFrameRate);
    connect(m_compressModeBtn,
            &QComboBox::activated,
            this,
            &EditCompressFormatVC::changeCompressMode);
    connect(m_bitRateTextField,
            &QLineEdit::editingFinished,
            this,
            &EditCompressFormatVC::controlTextDidEndEditing);
}

// Looked up afresh on each call; null when no id is set or the task is not found.
ZVTask *EditCompressFormatVC::task() const
{
    if (!taskId())
        return nullptr;
    ZVConverterManager &engine = ZVConverterManager::shared();
    const std::optional<qsizetype> index = engine.indexOfTask(ZVTaskType::CompressVideo, *taskId());
    return index ? &engine.compressVideoTasks[*index] : nullptr;
}

// The slider's range in bits per second; {0, 0} without a task, which callers treat as no range.
std::pair<qint64, qint64> EditCompressFormatVC::bounds() const
{
    const ZVTask *edited = task();
    return edited ? std::pair{edited->minBitRate, edited->maxBitRate} : std::pair{0LL, 0LL};
}

qint64 EditCompressFormatVC::currentMode() const
{
    if (m_compressFormat && m_compressFormat->compressMode)
        return *m_compressFormat->compressMode;
    return ZVSettings::defaultCompressMode();
}

bool EditCompressFormatVC::offersModeChoice(const ZVMedia &media)
{
    return media.video && media.video->hasVideoStream
           && ComUtil::offersCompressMode(media.video->encoder.toLower(), media.ext);
}

bool EditCompressFormatVC::isAutomatic() const
{
    // A source without a mode choice is always compressed at its bit rate, so it edits one.
    return m_media && offersModeChoice(*m_media) && currentMode() == kAutomaticMode;
}

bool EditCompressFormatVC::hasVideoStream() const
{
    return m_media && m_media->video && m_media->video->hasVideoStream;
}

double EditCompressFormatVC::sliderPosition() const
{
    return double(m_qualitySlider->value()) / kSliderSteps;
}

void EditCompressFormatVC::refreshCompressEditor()
{
    m_isCancel = false;
    {
        // Both bounds at zero means the task has no range yet, so one is derived from the preset's
        // rate; otherwise the stored range is kept and only capped again by the source rate.
        const auto [low, high] = bounds();
        updateBitRateBounds(low == 0 && high == 0);
    }

    m_resolutionPopupBtn->clear();
    // One entry without a resolution unless the source has a positive width and height.
    m_resolutionList = {ZVVideoResolution{QString()}};
    if (hasVideoStream() && m_media->video->videoResolution) {
        const QSizeF size = *m_media->video->videoResolution;
        if (size.width() > 0 && size.height() > 0)
            m_resolutionList = ZVSizeRules::compressResolutions(
                    m_media->video->isVertical, size.width(), size.height());
    }
    for (const ZVVideoResolution &resolution : m_resolutionList)
        m_resolutionPopupBtn->addItem(resolutionValueText(resolution.videoResolution));
    const std::optional<QString> resolution
            = m_compressFormat ? m_compressFormat->videoResolution : std::nullopt;
    // Matched by title; with no match findText gives -1 and no item is selected.
    m_resolutionPopupBtn->setCurrentIndex(
            m_resolutionPopupBtn->findText(resolutionValueText(resolution)));

    m_framerRatePopUpBtn->clear();
    const std::optional<qint64> sourceRate
            = hasVideoStream() ? std::optional(m_media->video->frameRate) : std::nullopt;
    std::vector<ZVFrameRate> rates = ZVSizeRules::compressFrameRates(sourceRate);
    const std::optional<ZVFrameRate> stored
            = m_compressFormat ? m_compressFormat->videoFrameRate : std::nullopt;
    // The list shows the rate the run will use, also one above the source's own.
    if (stored && std::find(rates.begin(), rates.end(), *stored) == rates.end()) {
        // Kept ascending so that the reversed walk below still lists the highest rate first.
        rates.push_back(*stored);
        std::sort(rates.begin(), rates.end());
    }
    // Each item carries the rate's raw value as data, which changeFrameRate and recomputeBitRate
    // read back.
    for (auto rate = rates.rbegin(); rate != rates.rend(); ++rate)
        m_framerRatePopUpBtn->addItem(frameRateTitles().at(rawValue(*rate)), rawValue(*rate));
    if (stored) {
        m_framerRatePopUpBtn->setCurrentIndex(m_framerRatePopUpBtn->findData(rawValue(*stored)));
    } else {
        // Without a stored rate the run keeps the source's; an item without a rate says so.
        m_framerRatePopUpBtn->addItem(qtTrId("Format.Property.Auto"));
        m_framerRatePopUpBtn->setCurrentIndex(m_framerRatePopUpBtn->count() - 1);
    }

    const bool offered = m_media && offersModeChoice(*m_media);
    m_compressModeBtn->setEnabled(offered);
    // Without a choice the combo shows the first item, bit rate, and stays disabled.
    m_compressModeBtn->setCurrentIndex(offered ? int(currentMode()) : 0);
    // Runs after updateBitRateBounds, so the field text and slider state set there are then
    // adjusted for automatic mode.
    applyCompressMode();
}

void EditCompressFormatVC::placeSlider(qint64 bitRate)
{
    const auto [low, high] = bounds();
    // A value set here must not reach changeQuality, which would rewrite the rate from the rounded
    // position.
    const QSignalBlocker quiet(m_qualitySlider);
    // Without a range (unknown rates, or a source leaner than the lower bound) there is nothing
    // to slide along.
    if (high <= low) {
        m_qualitySlider->setEnabled(false);
        m_qualitySlider->setValue(0);
        return;
    }
    // Low 400000, high 1200000 and a rate of 1000000 give 0.75, slider value 750; a rate outside
    // the range pins the slider to an end.
    const float position = float(bitRate - low) / float(high - low);
    m_qualitySlider->setValue(int(std::lround(std::clamp(position, 0.0f, 1.0f) * kSliderSteps)));
}

void EditCompressFormatVC::updateBitRateBounds(bool recompute)
{
    const std::optional<qint64> rate
            = m_compressFormat ? m_compressFormat->compressVideoBitRate : std::nullopt;
    if (!rate) {
        const QSignalBlocker quiet(m_qualitySlider);
        m_qualitySlider->setEnabled(false);
        m_qualitySlider->setValue(0);
        updateOutputFileSize();
        updateBitRateField();
        return;
    }
    m_qualitySlider->setEnabled(true);
    if (ZVTask *edited = task()) {
        if (recompute) {
            // A preset rate of 1000000 gives 400000 to 1200000, unless kMinimumCompressBitRateBps
            // raises the floor. The bounds are written onto the task, so later showings find them
            // set.
            edited->maxBitRate = qint64(1.2 * double(*rate));
            // The slider's low end still names a rate the encoder can use.
            edited->minBitRate = std::max(qint64(0.4 * double(*rate)), kMinimumCompressBitRateBps);
        }
        // An unknown source rate (0) sets no ceiling.
        const qint64 sourceRate = hasVideoStream() ? m_media->video->bitRate : 0;
        // A source at 900000 lowers the top to 900000; a source below the lower bound leaves high
        // <= low, which placeSlider shows as a disabled slider.
        if (sourceRate > 0 && sourceRate < edited->maxBitRate)
            edited->maxBitRate = sourceRate;
    }
    placeSlider(*rate);
    updateOutputFileSize();
    updateBitRateField();
}

void EditCompressFormatVC::updateBitRateField()
{
    const qint64 rate = m_compressFormat ? m_compressFormat->compressVideoBitRate.value_or(0) : 0;
    // The field holds whole kilobits: 1234567 bps shows as 1234, and that figure is kept in
    // m_targetBitRate for applyCompressMode to restore after Auto.
    m_bitRateTextField->setText(QString::number(rate / 1000));
    m_targetBitRate
            = qint32(std::clamp<qint64>(ZVAudioSettingsControls::integerValue(m_bitRateTextField),
                                        std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max()));
}

EditCompressFormatVC::SizeEstimate EditCompressFormatVC::estimateText(
        qint64 fileSizeBytes, float durationSeconds, const std::optional<qint64> &bitRateBps)
{
    // Bits per second times seconds over eight: 2000000 bps for 200 s gives 50000000 bytes.
    // Without a rate the source's own size is the estimate.
    const float size
            = bitRateBps ? float(*bitRateBps) * durationSeconds * 0.125f : float(fileSizeBytes);
    // A NaN, infinite or oversized figure gives neither text, and the label is cleared.
    if (!std::isfinite(size) || std::fabs(size) >= kLargestBytes)
        return {};
    const qint64 bytes = qint64(size);
    SizeEstimate text;
    text.size = QStringLiteral("~") + (bytes < 1 ? QString() : ZVMedia::byteCountText(bytes));
    // The saving needs a source size to divide by: 100000000 bytes estimated at 50000000 gives
    // 50%. A larger estimate gives a negative figure, and the fraction is truncated.
    if (fileSizeBytes != 0) {
        const float saving = (float(fileSizeBytes) - float(bytes)) / float(fileSizeBytes) * 100.0f;
        if (std::isfinite(saving) && std::fabs(saving) < kLargestBytes)
            text.saving = QString::number(qint64(saving)) + QLatin1Char('%');
    }
    return text;
}

void EditCompressFormatVC::updateOutputFileSize()
{
    // In automatic mode no rate is fixed, so no size is estimated.
    if (isAutomatic()) {
        m_outputFileSizeLabel->setText(qtTrId("Format.Property.Auto"));
        return;
    }
    const SizeEstimate text = estimateText(m_media ? m_media->fileSize : 0,
                                           m_media ? m_media->duration : 0,
                                           m_compressFormat ? m_compressFormat->compressVideoBitRate
                                                            : std::nullopt);
    if (!text.size)
        m_outputFileSizeLabel->clear();
    else if (!text.saving)
        m_outputFileSizeLabel->setText(qtTrId("Format.Property.FileSize.SizeOnly").arg(*text.size));
    else
        m_outputFileSizeLabel->setText(
                qtTrId("Format.Property.FileSize.Value").arg(*text.size, *text.saving));
}

void EditCompressFormatVC::recomputeBitRate()
{
    if (!m_compressFormat || !m_media)
        return;
    // The frame rate comes from the list's current item; the Auto item has no data and passes no
    // rate.
    const QVariant carried = m_framerRatePopUpBtn->currentData();
    const std::optional<ZVFrameRate> fps
            = carried.isValid() ? enumFromRaw<ZVFrameRate>(carried.toInt()) : std::nullopt;
    const std::optional<QString> &text = m_compressFormat->videoResolution;
    const std::optional<QSizeF> size = text ? parseResolution(*text) : std::nullopt;
    m_compressFormat->compressVideoBitRate = ZVConverterManager::shared().estimateCompressBitRate(
            *m_media, size, fps ? std::optional<qint64>(framesPerSecond(*fps)) : std::nullopt);
    Console::line(QStringLiteral("new bit rate: "),
                  bitRateText(m_compressFormat->compressVideoBitRate.value_or(0)));
    // Outside automatic mode the range is recentred on the new estimate, which moves the slider
    // and refreshes the field and label; in automatic mode only the preset's rate changes.
    if (!isAutomatic())
        updateBitRateBounds(true);
}

void EditCompressFormatVC::changeResolution(int index)
{
    // The items were added in the order of m_resolutionList, so the combo index picks the matching
    // entry; -1 or an index past the end changes nothing.
    if (!m_compressFormat || index < 0 || size_t(index) >= m_resolutionList.size())
        return;
    m_compressFormat->videoResolution = m_resolutionList.at(index).videoResolution;
    recomputeBitRate();
}

void EditCompressFormatVC::changeFrameRate(int index)
{
    if (!m_compressFormat)
        return;
    const QVariant carried = m_framerRatePopUpBtn->itemData(index);
    // The Auto item carries no data, so choosing it clears the stored rate.
    m_compressFormat->videoFrameRate
            = carried.isValid() ? enumFromRaw<ZVFrameRate>(carried.toInt()) : std::nullopt;
    recomputeBitRate();
}

void EditCompressFormatVC::changeQuality(int sliderValue)
{
    if (!m_compressFormat)
        return;
    const auto [low, high] = bounds();
    if (high <= low)
        return;
    const float v = float(sliderValue) / kSliderSteps;
    // Truncated toward low: value 750 on 400000 to 1200000 gives 1000000.
    m_compressFormat->compressVideoBitRate = low + qint64(v * float(high - low));
    updateOutputFileSize();
    updateBitRateField();
}

std::optional<qint64> EditCompressFormatVC::typedBitRate(qint64 kbps) const
{
    auto [low, high] = bounds();
    // Bounds out of order are swapped so that the clamps below get low <= high.
    if (high < low)
        std::swap(low, high);
    // No bounds yet (unknown rates, or the task is gone): a typed figure has nothing to keep to.
    if (high <= 0)
        return std::nullopt;
    // Limited in kilobits first, so that the product cannot overflow.
    const qint64 limited = std::clamp(kbps, low / 1000, high / 1000 + 1);
    // With low 400000 and high 1234567, 5000 kbps becomes 1235 and then 1234567 bps, and 100 kbps
    // becomes 400000. The +1 lets a top that is not a whole number of kilobits still be reached.
    return std::clamp(limited * 1000, low, high);
}

void EditCompressFormatVC::controlTextDidEndEditing()
{
    if (m_isCancel || !m_compressFormat)
        return;
    const std::optional<qint64> rate
            = typedBitRate(ZVAudioSettingsControls::integerValue(m_bitRateTextField));
    // Without bounds the typed text stays as it is and the preset is untouched.
    if (!rate)
        return;
    m_compressFormat->compressVideoBitRate = rate;
    // The field is rewritten with the figure actually kept, so a value outside the range is
    // replaced by the clamped one.
    m_bitRateTextField->setText(QString::number(*rate / 1000));
    placeSlider(*rate);
    updateOutputFileSize();
}

void EditCompressFormatVC::confirmEdit()
{
    // Read again so the announced rate matches the field even if its end of editing was not
    // handled; zero or less keeps the stored rate.
    const qint64 kbps = ZVAudioSettingsControls::integerValue(m_bitRateTextField);
    if (m_compressFormat && kbps > 0) {
        if (const std::optional<qint64> rate = typedBitRate(kbps))
            m_compressFormat->compressVideoBitRate = rate;
    }
    announce(ZVNotificationName::VideoCompressEdited, m_compressFormat);
    removeFromSuperview();
}

void EditCompressFormatVC::cancelSelection()
{
    // Taking the view away ends the field's editing, which must then change nothing.
    m_isCancel = true;
    removeFromSuperview();
}

void EditCompressFormatVC::changeCompressMode(int index)
{
    if (!m_compressFormat)
        return;
    m_compressFormat->compressMode = index;
    // Applied before updateBitRateBounds, which re-enables the slider, because applyCompressMode
    // alone never enables it.
    applyCompressMode();
    if (index != kAutomaticMode)
        updateBitRateBounds(true);
    else
        updateOutputFileSize();
}

void EditCompressFormatVC::applyCompressMode()
{
    const bool automatic = isAutomatic();
    m_bitRateTextField->setEnabled(!automatic);
    // Only ever disables: a slider turned off by updateBitRateBounds or placeSlider stays off
    // here.
    m_qualitySlider->setEnabled(!automatic && m_qualitySlider->isEnabled());
    if (automatic)
        m_bitRateTextField->setText(qtTrId("Format.Property.Auto"));
    else
        m_bitRateTextField->setText(QString::number(m_targetBitRate));
}
