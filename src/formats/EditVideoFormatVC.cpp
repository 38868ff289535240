/*
 * Builds and drives the video preset editor. buildContent lays out the pop-ups, the two custom
 * rows and the audio controls, and connects each control to a method that writes at once into the
 * held copy m_videoFormat. loadFormatIntoControls runs before each appearance: it refills every
 * pop-up from the copy and shows either each pop-up or its custom row. Typed custom values are
 * only clamped inside their fields while editing; confirmEdit is the one place they reach the
 * copy, after which the copy is announced and the overlay removed. cancelSelection removes the
 * overlay without announcing, so the edits are dropped.
 */
#include "formats/EditVideoFormatVC.h"

#include "kit/IntegerFormatter.h"
#include "kit/PopUpButton.h"
#include "model/ZVNotifications.h"

#include <QBoxLayout>
#include <QFormLayout>

namespace {

// Shared by the width, height and kbps fields. The IntegerFormatter validator governs what can be
// typed, while the numeric limits are applied later by controlTextDidEndEditing and confirmEdit.
QLineEdit *integerField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setValidator(new IntegerFormatter(field));
    field->setFixedWidth(80);
    return field;
}

// Each custom row has one of these buttons, which swaps the row back for its pop-up. It is text
// only, with the image hidden.
FlatButton *backButton(QWidget *parent)
{
    auto *button = new FlatButton(qtTrId("FormatEditor.Button.BackToList"), parent);
    button->setImagePosition(FlatButton::ImagePosition::NoImage);
    button->setMinimumSize(90, 26);
    return button;
}

// The custom item ends the list and carries its own action.
int customIndex(const QComboBox *box)
{
    // For example, five presets followed by the custom item give a count of 6, so the custom item
    // is at index 5.
    return box->count() - 1;
}

} // namespace

// m_isGeneralSelection is only read at confirm time, where it chooses which notification announces
// the copy.
EditVideoFormatVC::EditVideoFormatVC(bool isGeneralSelection, QObject *parent)
    : ZVOverlayController(parent)
    , m_isGeneralSelection(isGeneralSelection)
{}

void EditVideoFormatVC::buildContent(QBoxLayout *panel)
{
    centerView()->setMinimumWidth(460);
    m_formatNameLabel = makeTitleLabel();
    panel->addWidget(m_formatNameLabel);

    auto *form = new QFormLayout;
    panel->addLayout(form);
    m_videoEncoderPopupBtn = new PopUpButton;
    form->addRow(qtTrId("FormatEditor.Label.VideoEncoder"), m_videoEncoderPopupBtn);

    // Resolution: the pop-up, or in its place the width and height fields.
    auto *resolutionCell = new QWidget;
    // The pop-up and the custom view share this row, each with stretch 1, so whichever one
    // setCustomResolutionShown leaves visible fills the cell.
    auto *resolutionRow = new QHBoxLayout(resolutionCell);
    resolutionRow->setContentsMargins(0, 0, 0, 0);
    m_videoResolutionPopupBtn = new PopUpButton;
    resolutionRow->addWidget(m_videoResolutionPopupBtn, 1);
    m_customResolutionView = new QWidget;
    auto *customSize = new QHBoxLayout(m_customResolutionView);
    customSize->setContentsMargins(0, 0, 0, 0);
    m_customWidthTextField = integerField(m_customResolutionView);
    m_customHeightTextField = integerField(m_customResolutionView);
    m_customWidthTextField->setPlaceholderText(qtTrId("MediaFormat.Custom.Resolution.Width"));
    m_customHeightTextField->setPlaceholderText(qtTrId("MediaFormat.Custom.Resolution.Height"));
    m_cancelCustomResolutionButton = backButton(m_customResolutionView);
    customSize->addWidget(m_customWidthTextField);
    customSize->addWidget(new QLabel(QStringLiteral("x")));
    customSize->addWidget(m_customHeightTextField);
    customSize->addWidget(m_cancelCustomResolutionButton);
    customSize->addStretch(1);
    resolutionRow->addWidget(m_customResolutionView, 1);
    form->addRow(qtTrId("FormatEditor.Label.Resolution"), resolutionCell);

    m_videoFrameratePopupBtn = new PopUpButton;
    form->addRow(qtTrId("FormatEditor.Label.FrameRate"), m_videoFrameratePopupBtn);

    // Bit rate: the pop-up, or in its place a field in kilobits per second.
    auto *bitRateCell = new QWidget;
    auto *bitRateRow = new QHBoxLayout(bitRateCell);
    bitRateRow->setContentsMargins(0, 0, 0, 0);
    m_videoBitratePopupBtn = new PopUpButton;
    bitRateRow->addWidget(m_videoBitratePopupBtn, 1);
    m_customBitRateView = new QWidget;
    auto *customRate = new QHBoxLayout(m_customBitRateView);
    customRate->setContentsMargins(0, 0, 0, 0);
    m_customBitRateTextField = integerField(m_customBitRateView);
    m_cancelCustomBitRateButton = backButton(m_customBitRateView);
    customRate->addWidget(m_customBitRateTextField);
    customRate->addWidget(new QLabel(qtTrId("FormatEditor.Label.Kbps")));
    customRate->addWidget(m_cancelCustomBitRateButton);
    customRate->addStretch(1);
    bitRateRow->addWidget(m_customBitRateView, 1);
    form->addRow(qtTrId("FormatEditor.Label.VideoBitRate"), bitRateCell);

    // The audio controls reach the copy through editedFormat on every use, so they always see the
    // current m_videoFormat, and they get null while none is set.
    m_audio = new ZVAudioSettingsControls(
            form, [this] { return editedFormat(); }, this);
    addButtonRow(panel, this, &EditVideoFormatVC::confirmEdit, &EditVideoFormatVC::cancelSelection);

    connect(m_videoEncoderPopupBtn,
            &QComboBox::activated,
            this,
            &EditVideoFormatVC::changeVideoEncoder);
    // Choosing the last item swaps in the width and height fields and stores nothing yet. Any
    // other index goes to changeResolution, which ignores indexes outside the presets.
    connect(m_videoResolutionPopupBtn, &QComboBox::activated, this, [this](int index) {
        if (index == customIndex(m_videoResolutionPopupBtn))
            showCustomResolutionView();
        else
            changeResolution(index);
    });
    connect(m_videoFrameratePopupBtn,
            &QComboBox::activated,
            this,
            &EditVideoFormatVC::changeFramerate);
    // This works the same way as the resolution pop-up. The custom item opens the kbps field, and
    // a preset index is stored through changeVideoBitrate.
    connect(m_videoBitratePopupBtn, &QComboBox::activated, this, [this](int index) {
        if (index == customIndex(m_videoBitratePopupBtn))
            showCustomBitRateView();
        else
            changeVideoBitrate(index);
    });
    connect(m_cancelCustomResolutionButton,
            &QAbstractButton::clicked,
            this,
            &EditVideoFormatVC::cancelCustomResolution);
    connect(m_cancelCustomBitRateButton,
            &QAbstractButton::clicked,
            this,
            &EditVideoFormatVC::cancelCustomBitRate);
    // QPointer::data gives the raw pointers for the initializer list. Each field is captured so
    // that controlTextDidEndEditing can tell which limits apply to it.
    for (QLineEdit *field : {m_customWidthTextField.data(),
                             m_customHeightTextField.data(),
                             m_customBitRateTextField.data()}) {
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            controlTextDidEndEditing(field);
        });
    }
}

// The flag always changes together with the visibility, because confirmEdit reads the flag to
// decide whether to commit the width and height fields.
void EditVideoFormatVC::setCustomResolutionShown(bool shown)
{
    m_videoResolutionPopupBtn->setVisible(!shown);
    m_customResolutionView->setVisible(shown);
    m_isCustomResolution = shown;
}

void EditVideoFormatVC::setCustomBitRateShown(bool shown)
{
    m_videoBitratePopupBtn->setVisible(!shown);
    m_customBitRateView->setVisible(shown);
    m_isCustomBitrate = shown;
}

// Without a copy this returns early and leaves every control as it was.
void EditVideoFormatVC::loadFormatIntoControls()
{
    if (!m_videoFormat)
        return;
    const ZVTargetFormat &format = *m_videoFormat;
    m_formatNameLabel->setText(ZVAudioSettingsControls::presetTitle(format));

    m_videoEncoderPopupBtn->clear();
    // The encoder list is stored as one comma-separated string. If it is absent, the pop-up stays
    // empty.
    const QStringList encoders
            = format.videoEncoder ? format.videoEncoder->split(QLatin1Char(',')) : QStringList();
    m_videoEncoderPopupBtn->addItems(encoders);
    // If the stored encoder is absent or not found, the first item is chosen. For example, "A,B,C"
    // with "B" selected gives index 1.
    const qsizetype encoder
            = format.videoSelectedEncoder ? encoders.indexOf(*format.videoSelectedEncoder) : -1;
    m_videoEncoderPopupBtn->setCurrentIndex(encoder < 0 ? 0 : int(encoder));

    m_videoResolutionPopupBtn->clear();
    // The presets come first and the custom item is added last, which matches what customIndex
    // expects.
    for (const ZVVideoResolution &preset : resolutionPresets())
        m_videoResolutionPopupBtn->addItem(resolutionDisplayName(preset.videoResolution));
    m_videoResolutionPopupBtn->addItem(qtTrId("MediaFormat.Custom.Title"));
    const ZVVideoResolution resolution{format.videoResolution};
    setCustomResolutionShown(resolution.isCustom());
    if (!m_isCustomResolution) {
        // Items are matched by display name. If no item matches, findText gives -1 and the pop-up
        // shows no selection.
        m_videoResolutionPopupBtn->setCurrentIndex(
                m_videoResolutionPopupBtn->findText(resolutionDisplayName(format.videoResolution)));
    } else {
        // The stored size may be absent, which leaves both fields empty. Each side is cut to a
        // whole number.
        const std::optional<QSizeF> size = resolution.size();
        m_customWidthTextField->setText(size ? QString::number(qint64(size->width())) : QString());
        m_customHeightTextField->setText(size ? QString::number(qint64(size->height()))
                                              : QString());
    }

    m_videoFrameratePopupBtn->clear();
    m_videoFrameratePopupBtn->addItems(frameRateTitles());
    if (format.videoFrameRate) {
        // The pop-up index is the enum's raw value, so frameRateTitles must list the rates in enum
        // order. changeFramerate maps the index back the same way.
        m_videoFrameratePopupBtn->setCurrentIndex(rawValue(*format.videoFrameRate));
    } else {
        // A preset without a frame rate keeps the source's; the item after the rates says so and
        // stores none again when chosen.
        m_videoFrameratePopupBtn->addItem(qtTrId("Format.Property.Auto"));
        // This index is one past the last rate, which is exactly where the extra item was just
        // added.
        m_videoFrameratePopupBtn->setCurrentIndex(enumCaseCount<ZVFrameRate>());
    }

    m_videoBitratePopupBtn->clear();
    for (const ZVVideoBitRate &preset : bitRatePresets())
        m_videoBitratePopupBtn->addItem(preset.bitRateTitle());
    m_videoBitratePopupBtn->addItem(qtTrId("MediaFormat.Custom.Title"));
    const ZVVideoBitRate bitRate{format.videoBitRate};
    // A custom rate cannot be shown by the pop-up, so the kbps field is shown in its place.
    setCustomBitRateShown(bitRate.isCustom());
    if (m_isCustomBitrate) {
        const qint64 bps = format.videoBitRate.value_or(0);
        // The copy stores bits per second and the field shows whole kilobits. For example, 128500
        // shows as "128", while a rate below 1 or an absent one leaves the field empty.
        m_customBitRateTextField->setText(bps < 1 ? QString() : QString::number(bps / 1000));
    } else {
        m_videoBitratePopupBtn->setCurrentIndex(
                m_videoBitratePopupBtn->findText(bitRate.bitRateTitle()));
    }

    // The audio controls load their own part of the same format.
    m_audio->load(format);
}

// The fields start empty so that earlier typing is not committed. The copy is left unchanged until
// confirmEdit.
void EditVideoFormatVC::showCustomResolutionView()
{
    setCustomResolutionShown(true);
    m_customWidthTextField->clear();
    m_customHeightTextField->clear();
}

// The field is cleared for the same reason as the resolution fields, and the stored rate is left
// as it was.
void EditVideoFormatVC::showCustomBitRateView()
{
    setCustomBitRateShown(true);
    m_customBitRateTextField->clear();
}

// This returns to the pop-up. A stored preset size is selected again. A stored custom size has no
// item in the pop-up, so item 0 is selected and the resolution is emptied. For example, a stored
// "1234x567" becomes an empty string and shows item 0.
void EditVideoFormatVC::cancelCustomResolution()
{
    setCustomResolutionShown(false);
    if (!m_videoFormat)
        return;
    const ZVVideoResolution stored{m_videoFormat->videoResolution};
    if (!stored.isCustom()) {
        m_videoResolutionPopupBtn->setCurrentIndex(
                m_videoResolutionPopupBtn->findText(resolutionDisplayName(stored.videoResolution)));
    } else {
        m_videoResolutionPopupBtn->setCurrentIndex(0);
        m_videoFormat->videoResolution = QString();
    }
}

// A stored preset rate is selected again. A stored custom rate is dropped to none while item 0 is
// shown.
void EditVideoFormatVC::cancelCustomBitRate()
{
    setCustomBitRateShown(false);
    if (!m_videoFormat)
        return;
    const ZVVideoBitRate stored{m_videoFormat->videoBitRate};
    if (!stored.isCustom()) {
        m_videoBitratePopupBtn->setCurrentIndex(
                m_videoBitratePopupBtn->findText(stored.bitRateTitle()));
    } else {
        m_videoBitratePopupBtn->setCurrentIndex(0);
        m_videoFormat->videoBitRate = std::nullopt;
    }
}

// The index points into the list shown, which was split from videoEncoder. The same index picks
// the entry from videoRealEncoder, so "A,B" with "a,b" and index 1 stores "B" and "b". A negative
// index changes nothing.
void EditVideoFormatVC::changeVideoEncoder(int index)
{
    if (!m_videoFormat || index < 0)
        return;
    const auto item = [index](const std::optional<QString> &list) -> std::optional<QString> {
        if (!list)
            return std::nullopt;
        const QStringList items = list->split(QLatin1Char(','));
        // The catalogue keeps the two lists parallel; a shorter one gives no encoder.
        if (index >= items.size())
            return std::nullopt;
        return items.at(index);
    };
    m_videoFormat->videoSelectedEncoder = item(m_videoFormat->videoEncoder);
    m_videoFormat->videoSelectedRealEncoder = item(m_videoFormat->videoRealEncoder);
}

void EditVideoFormatVC::changeResolution(int index)
{
    // Out-of-range indexes are ignored, and that includes the custom item.
    if (m_videoFormat && index >= 0 && size_t(index) < resolutionPresets().size())
        m_videoFormat->videoResolution = resolutionPresets().at(index).videoResolution;
}

void EditVideoFormatVC::changeFramerate(int index)
{
    // This has no range check. The index goes straight to enumFromRaw, which is also how the extra
    // Auto item is handled.
    if (m_videoFormat)
        m_videoFormat->videoFrameRate = enumFromRaw<ZVFrameRate>(index);
}

void EditVideoFormatVC::changeVideoBitrate(int index)
{
    // This follows the same rule as changeResolution, using the bit rate presets.
    if (m_videoFormat && index >= 0 && size_t(index) < bitRatePresets().size())
        m_videoFormat->videoBitRate = bitRatePresets().at(index).bitRate;
}

void EditVideoFormatVC::controlTextDidEndEditing(QLineEdit *field)
{
    // When editing ends, the field's text is replaced by its clamped value. For example, 5 in the
    // kbps field becomes "10", and 9000 in a side field becomes "7680".
    const qint64 value = ZVAudioSettingsControls::integerValue(field);
    if (field == m_customBitRateTextField)
        field->setText(QString::number(std::clamp(value, kMinKbps, kMaxKbps)));
    else
        field->setText(QString::number(std::clamp(value, kMinSide, kMaxSide)));
}

// Only the custom rows that are shown are committed, and pop-up choices are already in the copy.
// Each side is clamped on its own, so 50 and 9000 give "100x7680". A product that is not positive
// leaves the stored resolution unchanged.
void EditVideoFormatVC::confirmEdit()
{
    if (m_videoFormat && m_isCustomResolution) {
        const qint64 w = ZVAudioSettingsControls::integerValue(m_customWidthTextField);
        const qint64 h = ZVAudioSettingsControls::integerValue(m_customHeightTextField);
        // The sign of the product, without forming it.
        const bool positiveArea = (w > 0 && h > 0) || (w < 0 && h < 0);
        if (positiveArea) {
            m_videoFormat->videoResolution = QString::number(std::clamp(w, kMinSide, kMaxSide))
                                             + QLatin1Char('x')
                                             + QString::number(std::clamp(h, kMinSide, kMaxSide));
        }
    }
    if (m_videoFormat && m_isCustomBitrate) {
        const qint64 k = ZVAudioSettingsControls::integerValue(m_customBitRateTextField);
        // The kbps value is stored in bits per second. For example, 128 becomes 128000, and 200000
        // is clamped to 100000 and stored as 100000000. A value of zero or less keeps the stored
        // rate.
        if (k > 0)
            m_videoFormat->videoBitRate = std::clamp(k, kMinKbps, kMaxKbps) * 1000;
    }
    // The copy is announced before the overlay goes, and isGeneralSelection chooses the
    // notification used.
    announce(editedNotification(false, m_isGeneralSelection), m_videoFormat);
    removeFromSuperview();
}

// The copy is not announced, so nothing edited here is kept outside the controller.
void EditVideoFormatVC::cancelSelection()
{
    removeFromSuperview();
}
