/*
 * Builds the General preferences pane, fills it from ZVSettings and writes each user change
 * straight back to its setting. The constructor builds the controls, wires them and then loads
 * them. Loading stores nothing: check boxes react to clicked, pop-ups to activated, and the
 * steppers are loaded under signal blockers. refreshTargetFolder keeps the output-folder pop-up in
 * step with the stored folder and runs again on each showing. Folder prompts go through an
 * injected FolderChooser or a file dialog made on first use. The two task-limit counts are kept in
 * step between a text field and a stepper, each clamped to its range.
 */
#include "shell/PreferenceGeneralVC.h"

#include "engine/ZVConverterManager.h"
#include "kit/FileDialogFolderChooser.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "shell/PreferenceStepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QUrl>

#include <algorithm>

namespace {

// Bounds of the preview length in seconds, used as the stepper's range and by changeRunningTasks.
constexpr int kMinPreviewSeconds = 10;
constexpr int kMaxPreviewSeconds = 300;
// Upper limits of the running-task counts; both counts start at 1.
constexpr int kMaxVideoTasks = 5;
constexpr int kMaxAudioTasks = 10;

// The presets of the listed groups, group by group in catalogue order.
QList<ZVTargetFormat> presetsOf(const QStringList &groups, const ZVFormatGroups &catalogue)
{
    QList<ZVTargetFormat> presets;
    for (const QString &group : groups)
        presets += catalogue.value(group);
    return presets;
}

// Item i of the pop-up is presets[i], which the index lookups and selectDefault*Format rely on;
// each item's text is the group, a space and the translated name.
void fillPresetPopUp(QComboBox *popUp, const QList<ZVTargetFormat> &presets)
{
    popUp->clear();
    for (const ZVTargetFormat &preset : presets)
        popUp->addItem(preset.group + QLatin1Char(' ') + qtTrId(preset.name.toUtf8().constData()));
}

// Returns the position of the first preset whose key matches; a key found nowhere gives 0, the
// first preset.
int indexOfPreset(const QList<ZVTargetFormat> &presets, const QString &key)
{
    const auto found = std::find_if(presets.cbegin(), presets.cend(), [&key](const auto &preset) {
        return preset.presetKey() == key;
    });
    return found == presets.cend() ? 0 : int(found - presets.cbegin());
}

// A stepper's value brought into its range the way the pane's rule has it: above the maximum
// gives the maximum, anything below minimum + 1 gives the minimum.
int limited(int value, int minimum, int maximum)
{
    // With 10...300: 350 gives 300, 5 gives 10, 10 stays 10 and 11 stays 11.
    value = std::min(value, maximum);
    return value < minimum + 1 ? minimum : value;
}

// A typed count: an optional sign and digits only, within 1...maximum.
std::optional<int> typedCount(const QString &text, int maximum)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    // With maximum 5: "+3" gives 3, while "3a", "0" and "7" give nothing; a digit run too long for
    // int fails toInt's ok check and also gives nothing.
    if (!wholeNumber.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 1 || value > maximum)
        return std::nullopt;
    return value;
}

void applyTypedCount(QLineEdit *field, QSpinBox *stepper, int maximum, void (*store)(qint64))
{
    // Text that is not a valid count falls back to the stepper's value, which is then written back
    // into the field. Typing 9 in the video field while the stepper shows 2 stores 2 and shows 2.
    // The value is stored even when it has not changed.
    const int value = typedCount(field->text(), maximum).value_or(stepper->value());
    store(value);
    // Blocked so that setting the stepper does not run adjustCount, which would store the value
    // and rewrite the field a second time.
    const QSignalBlocker blocker(stepper);
    stepper->setValue(value);
    const QString text = QString::number(value);
    // Rewritten only when different: a valid "+3" becomes "3", while a plain "3" is left as typed.
    if (field->text() != text)
        field->setText(text);
}

void adjustCount(QLineEdit *field, QSpinBox *stepper, int maximum, void (*store)(qint64))
{
    // Runs from the stepper's valueChanged. The value is clamped to 1...maximum, set back under a
    // blocker so no second valueChanged arrives, then stored and mirrored in the field.
    const int value = limited(stepper->value(), 1, maximum);
    {
        const QSignalBlocker blocker(stepper);
        stepper->setValue(value);
    }
    store(value);
    // setText does not emit textEdited, so this does not call applyTypedCount back.
    field->setText(QString::number(value));
}

QLabel *sectionLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *tipsLabel()
{
    auto *label = new QLabel;
    label->setWordWrap(true);
    // Plain text, so translated tips are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

QLineEdit *countField()
{
    auto *field = new QLineEdit;
    field->setFixedWidth(48);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(6);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The trailing stretch keeps the row's controls packed to the left.
    layout->addStretch(1);
    return layout;
}

} // namespace

PreferenceGeneralVC::PreferenceGeneralVC(QWidget *parent)
    : QWidget(parent)
{
    // Wiring comes before loading, which is why setupControls blocks the steppers: their
    // valueChanged would otherwise store the loaded values back.
    buildControls();
    connectControls();
    setupControls();
}

PreferenceGeneralVC::~PreferenceGeneralVC() = default;

void PreferenceGeneralVC::setFolderChooser(FolderChooser *chooser)
{
    m_folderChooser = chooser;
}

FolderChooser &PreferenceGeneralVC::folderChooser()
{
    // An injected chooser wins. Otherwise a file-dialog chooser over this pane's window is made at
    // first need and kept.
    if (m_folderChooser)
        return *m_folderChooser;
    if (!m_fileDialogChooser)
        m_fileDialogChooser = std::make_unique<FileDialogFolderChooser>(window());
    return *m_fileDialogChooser;
}

void PreferenceGeneralVC::buildControls()
{
    m_defaultTargetFolderBtn = new QComboBox;
    m_defaultTargetFolderBtn->setIconSize({16, 16});
    m_defaultTargetFolderBtn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The three items follow FolderItem: default, the selected folder (its text and icon set by
    // refreshTargetFolder), and choose.
    m_defaultTargetFolderBtn->addItem(qtTrId("Preference.General.TargetFolder.Default"));
    m_defaultTargetFolderBtn->addItem(QString());
    m_defaultTargetFolderBtn->addItem(qtTrId("Preference.General.TargetFolder.Choose"));
    m_openTargetFolderBtn = new QPushButton(qtTrId("Preference.General.TargetFolder.Open"));

    m_convertCompleteBtn = new QCheckBox(qtTrId("Preference.General.DeleteConvertOriginal"));
    m_compressCompleteBtn = new QCheckBox(qtTrId("Preference.General.DeleteCompressOriginal"));
    m_timestampBtn = new QCheckBox(qtTrId("Preference.General.KeepTimestamp"));

    m_defaultVideoFormatBtn = new QComboBox;
    m_defaultAudioFormatBtn = new QComboBox;
    for (QComboBox *popUp : {m_defaultVideoFormatBtn, m_defaultAudioFormatBtn})
        popUp->setMaxVisibleItems(16);

    m_defaultCompressStradegyBtn = new QComboBox;
    m_defaultCompressStradegyBtn->addItems(
            {qtTrId("Preference.General.CompressionStrategy.BitRate"),
             qtTrId("Preference.General.CompressionStrategy.Resolution")});
    m_compressStrategyLabel = tipsLabel();
    m_defaultCompressModeBtn = new QComboBox;
    m_defaultCompressModeBtn->addItems({qtTrId("Preference.General.CompressionMode.Fast"),
                                        qtTrId("Preference.General.CompressionMode.Quality")});
    m_compressModeLabel = tipsLabel();

    m_previewDurationTextField = new QLabel;
    m_previewDurationStepper = new PreferenceStepper(kMinPreviewSeconds, kMaxPreviewSeconds);
    m_maxVideoTaskTextField = countField();
    m_maxVideoTaskStepper = new PreferenceStepper(1, kMaxVideoTasks);
    m_maxAudioTaskTextField = countField();
    m_maxAudioTaskStepper = new PreferenceStepper(1, kMaxAudioTasks);

    m_enableRootFolderBtn = new QPushButton;
    // The pane lives in a dialog, where the first such button would become the default one: then
    // Return in a count field would also open the folder or ask for a grant.
    for (QPushButton *button : {m_openTargetFolderBtn, m_enableRootFolderBtn}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *rootFolderTips = tipsLabel();
    rootFolderTips->setText(qtTrId("Preference.Permission.Tips"));
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    // Column 0 takes right-aligned titles and column 1 the controls. addRow leaves column 0 empty
    // for an empty title; addWide puts a widget alone in column 1, under the row above.
    int line = 0;
    const auto addRow = [grid, &line](const QString &title, QLayout *controls) {
        if (!title.isEmpty())
            grid->addWidget(sectionLabel(title), line, 0);
        grid->addLayout(controls, line++, 1);
    };
    const auto addWide = [grid, &line](QWidget *widget) { grid->addWidget(widget, line++, 1); };

    addRow(qtTrId("Preference.General.TargetFolder.Title"),
           row({m_defaultTargetFolderBtn, m_openTargetFolderBtn}));
    addRow(qtTrId("Preference.General.AfterTask.Title"), row({m_convertCompleteBtn}));
    addWide(m_compressCompleteBtn);
    addWide(m_timestampBtn);
    addRow(qtTrId("Preference.General.DefaultVideoFormat"), row({m_defaultVideoFormatBtn}));
    addRow(qtTrId("Preference.General.DefaultAudioFormat"), row({m_defaultAudioFormatBtn}));
    addRow(qtTrId("Preference.General.CompressionStrategy.Title"),
           row({m_defaultCompressStradegyBtn}));
    addWide(m_compressStrategyLabel);
    addRow(qtTrId("Preference.General.CompressionMode.Title"), row({m_defaultCompressModeBtn}));
    addWide(m_compressModeLabel);
    addRow(qtTrId("Preference.General.PreviewDuration.Title"),
           row({m_previewDurationTextField, m_previewDurationStepper}));
    addRow(qtTrId("Preference.General.MaxVideoTasks"),
           row({m_maxVideoTaskTextField, m_maxVideoTaskStepper}));
    addRow(qtTrId("Preference.General.MaxAudioTasks"),
           row({m_maxAudioTaskTextField, m_maxAudioTaskStepper}));
    // The separator spans both columns.
    grid->addWidget(separator, line++, 0, 1, 2);
    addRow(qtTrId("Preference.Permission.Title"), row({m_enableRootFolderBtn}));
    addWide(rootFolderTips);
    // The stretch row after the last one keeps the rows at the top when the pane is taller than
    // they need.
    grid->setRowStretch(line, 1);
}

void PreferenceGeneralVC::connectControls()
{
    connect(m_defaultTargetFolderBtn,
            &QComboBox::activated,
            this,
            &PreferenceGeneralVC::targetFolderActivated);
    connect(m_openTargetFolderBtn,
            &QPushButton::clicked,
            this,
            &PreferenceGeneralVC::openTargetFolder);
    // clicked, unlike toggled, fires only for the user, so setChecked in setupControls stores
    // nothing.
    connect(m_convertCompleteBtn, &QCheckBox::clicked, this, [](bool on) {
        ZVSettings::setDeleteConvertOriginalFile(on);
    });
    connect(m_compressCompleteBtn, &QCheckBox::clicked, this, [](bool on) {
        ZVSettings::setDeleteCompressOriginalFile(on);
    });
    connect(m_timestampBtn, &QCheckBox::clicked, this, [](bool on) {
        ZVSettings::setKeepTimestamp(on);
    });
    // activated fires only for a user choice, not for setCurrentIndex, so loading the pop-ups
    // stores nothing.
    connect(m_defaultVideoFormatBtn,
            &QComboBox::activated,
            this,
            &PreferenceGeneralVC::selectDefaultVideoFormat);
    connect(m_defaultAudioFormatBtn,
            &QComboBox::activated,
            this,
            &PreferenceGeneralVC::selectDefaultAudioFormat);
    connect(m_defaultCompressStradegyBtn,
            &QComboBox::activated,
            this,
            &PreferenceGeneralVC::changeCompressStradegy);
    connect(m_defaultCompressModeBtn,
            &QComboBox::activated,
            this,
            &PreferenceGeneralVC::changeCompressMode);
    // The preview stepper's handler is changeRunningTasks, which clamps and stores the preview
    // length.
    connect(m_previewDurationStepper,
            &QSpinBox::valueChanged,
            this,
            &PreferenceGeneralVC::changeRunningTasks);
    connect(m_maxVideoTaskStepper,
            &QSpinBox::valueChanged,
            this,
            &PreferenceGeneralVC::adjustMaxVideoTask);
    connect(m_maxAudioTaskStepper,
            &QSpinBox::valueChanged,
            this,
            &PreferenceGeneralVC::adjustMaxAudioTask);
    // Every edit is checked at once; a finished edit once more.
    connect(m_maxVideoTaskTextField,
            &QLineEdit::textEdited,
            this,
            &PreferenceGeneralVC::applyTypedMaxVideoTasks);
    connect(m_maxVideoTaskTextField,
            &QLineEdit::editingFinished,
            this,
            &PreferenceGeneralVC::applyTypedMaxVideoTasks);
    connect(m_maxAudioTaskTextField,
            &QLineEdit::textEdited,
            this,
            &PreferenceGeneralVC::applyTypedMaxAudioTasks);
    connect(m_maxAudioTaskTextField,
            &QLineEdit::editingFinished,
            this,
            &PreferenceGeneralVC::applyTypedMaxAudioTasks);
    connect(m_enableRootFolderBtn,
            &QPushButton::clicked,
            this,
            &PreferenceGeneralVC::enableRootFolder);
}

void PreferenceGeneralVC::setupControls()
{
    refreshTargetFolder();
    m_convertCompleteBtn->setChecked(ZVSettings::deleteConvertOriginalFile());
    m_compressCompleteBtn->setChecked(ZVSettings::deleteCompressOriginalFile());
    m_timestampBtn->setChecked(ZVSettings::keepTimestamp());

    const ZVConverterManager &engine = ZVConverterManager::shared();
    m_allVideoFormats = presetsOf(engine.videoFormatGroupList, engine.defaultFormat().video);
    fillPresetPopUp(m_defaultVideoFormatBtn, m_allVideoFormats);
    // A stored key that is not among the presets shows the first preset, without storing it.
    m_defaultVideoFormatBtn->setCurrentIndex(indexOfStoredVideoFormat());
    m_allAudioFormats = presetsOf(engine.audioFormatGroupList, engine.defaultFormat().audio);
    fillPresetPopUp(m_defaultAudioFormatBtn, m_allAudioFormats);
    m_defaultAudioFormatBtn->setCurrentIndex(indexOfStoredAudioFormat());

    // The stored strategy and mode serve directly as item indexes, and their tips are chosen from
    // the stored values.
    m_defaultCompressStradegyBtn->setCurrentIndex(int(ZVSettings::defaultCompressStrategy()));
    showCompressStrategyTips(ZVSettings::defaultCompressStrategy());
    m_defaultCompressModeBtn->setCurrentIndex(int(ZVSettings::defaultCompressMode()));
    showCompressModeTips(ZVSettings::defaultCompressMode());

    {
        const QSignalBlocker blocker(m_previewDurationStepper);
        m_previewDurationStepper->setValue(int(ZVSettings::defaultPreviewDuration()));
    }
    // showPreviewDuration reads the setting, not the stepper.
    showPreviewDuration();
    refreshRootFolderTitle();

    const qint64 videoTasks = ZVSettings::defaultMaximumRunningVideoTasks();
    const qint64 audioTasks = ZVSettings::defaultMaximumRunningAudioTasks();
    // The fields are set before the steppers, and both blockers stay in force until the function
    // ends.
    m_maxVideoTaskTextField->setText(QString::number(videoTasks));
    m_maxAudioTaskTextField->setText(QString::number(audioTasks));
    const QSignalBlocker videoBlocker(m_maxVideoTaskStepper);
    const QSignalBlocker audioBlocker(m_maxAudioTaskStepper);
    m_maxVideoTaskStepper->setValue(int(videoTasks));
    m_maxAudioTaskStepper->setValue(int(audioTasks));
}

void PreferenceGeneralVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Run on every showing, so the pop-up and the grant button match the settings and bookmarks as
    // they are then.
    refreshTargetFolder();
    refreshRootFolderTitle();
}

// --- Output folder -------------------------------------------------------------------------

void PreferenceGeneralVC::targetFolderActivated(int index)
{
    switch (index) {
    case DefaultFolderItem:
        selectTargetFolderDefault();
        break;
    case SelectedFolderItem:
        selectTargetFolderSelected();
        break;
    case ChooseFolderItem:
        chooseTargetFolder();
        break;
    default:
        break;
    }
}

void PreferenceGeneralVC::selectTargetFolderDefault()
{
    // The empty text, not a removed key: output goes next to the source.
    ZVSettings::setDefaultTargetFolder(QString());
    refreshTargetFolder();
}

void PreferenceGeneralVC::selectTargetFolderSelected()
{
    // Stores again the folder remembered in the middle item, which outlives a switch to Default.
    ZVSettings::setDefaultTargetFolder(m_selectedFolderPath);
    refreshTargetFolder();
}

void PreferenceGeneralVC::chooseTargetFolder()
{
    QString start = ZVSettings::defaultTargetFolder();
    // The prompt starts at the stored folder, else at the remembered one, else at the home folder.
    if (start.isEmpty())
        start = m_selectedFolderPath.isEmpty() ? QDir::homePath() : m_selectedFolderPath;
    const std::optional<QString> chosen
            = folderChooser().chooseFolder({start,
                                            qtTrId("Preference.General.TargetFolder.Message"),
                                            qtTrId("Preference.General.TargetFolder.Select")});
    if (chosen && !chosen->isEmpty()) {
        const QString path = QDir::cleanPath(*chosen);
        const QFileInfo folder(path);
        // A choice must be an existing writable folder; only then is it stored and bookmarked.
        if (folder.isDir() && folder.isWritable()) {
            ZVSettings::setDefaultTargetFolder(path);
            ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(path)});
        } else {
            // Kept, no task could write its output there.
            showMessage(qtTrId("HUDMsg.FolderNotWritable").arg(QDir::toNativeSeparators(path)));
        }
    }
    // Also after a cancel: the pop-up goes back to the stored folder's item.
    refreshTargetFolder();
}

void PreferenceGeneralVC::openTargetFolder()
{
    const QString folder = ZVSettings::defaultTargetFolder();
    // With no stored folder, or one that no longer exists, the button asks for a new folder
    // instead.
    if (!folder.isEmpty() && QFileInfo::exists(folder)) {
        ComUtil::openURL(QUrl::fromLocalFile(folder),
                         [pane = QPointer<PreferenceGeneralVC>(this), folder] {
                             if (pane)
                                 pane->showMessage(qtTrId("HUDMsg.RevealFailed")
                                                           .arg(QDir::toNativeSeparators(folder)));
                         });
    } else
        chooseTargetFolder();
}

void PreferenceGeneralVC::showMessage(const QString &message)
{
    hideHUD(this);
    showHUD(this, message, true);
}

void PreferenceGeneralVC::refreshTargetFolder()
{
    const QString stored = ZVSettings::defaultTargetFolder();
    if (!stored.isEmpty()) {
        // The stored path is remembered and shown in the middle item with its system icon and "~"
        // for the home folder. The Open button shows only while a folder is stored.
        m_selectedFolderPath = QUrl::fromLocalFile(stored).toLocalFile();
        const QIcon icon = QFileIconProvider().icon(QFileInfo(m_selectedFolderPath));
        m_defaultTargetFolderBtn->setItemText(SelectedFolderItem,
                                              displayPath(m_selectedFolderPath));
        m_defaultTargetFolderBtn->setItemIcon(SelectedFolderItem, icon);
        setSelectedFolderItemVisible(true);
        m_openTargetFolderBtn->setVisible(true);
        m_defaultTargetFolderBtn->setCurrentIndex(SelectedFolderItem);
    } else {
        // A folder chosen earlier stays offered.
        if (m_selectedFolderPath.isEmpty())
            setSelectedFolderItemVisible(false);
        m_openTargetFolderBtn->setVisible(false);
        m_defaultTargetFolderBtn->setCurrentIndex(DefaultFolderItem);
    }
}

void PreferenceGeneralVC::setSelectedFolderItemVisible(bool visible)
{
    // The row is hidden in the pop-up's list view; a view of another kind is left alone.
    if (auto *list = qobject_cast<QListView *>(m_defaultTargetFolderBtn->view()))
        list->setRowHidden(SelectedFolderItem, !visible);
    // A hidden item must not be reachable by the arrow keys either.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_defaultTargetFolderBtn->model()))
        model->item(SelectedFolderItem)->setEnabled(visible);
}

bool PreferenceGeneralVC::isSelectedFolderItemVisible() const
{
    const auto *list = qobject_cast<QListView *>(m_defaultTargetFolderBtn->view());
    // Reads only the view's row flag; a view that is not a QListView counts as hidden.
    return list && !list->isRowHidden(SelectedFolderItem);
}

QString PreferenceGeneralVC::displayPath(const QString &path)
{
    // With home /home/me: /home/me gives ~, /home/me/Movies gives ~/Movies, and /home/meat stays
    // as it is because the prefix must end in a slash. A home of / or an empty home never shortens
    // a path.
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

// --- Presets and compression ---------------------------------------------------------------

int PreferenceGeneralVC::indexOfStoredVideoFormat() const
{
    return indexOfPreset(m_allVideoFormats, ZVSettings::defaultVideoFormat());
}

int PreferenceGeneralVC::indexOfStoredAudioFormat() const
{
    return indexOfPreset(m_allAudioFormats, ZVSettings::defaultAudioFormat());
}

void PreferenceGeneralVC::selectDefaultVideoFormat(int index)
{
    // The pop-up's index maps straight into the preset list; -1 or an index past the end stores
    // nothing.
    if (index >= 0 && index < m_allVideoFormats.size())
        ZVSettings::setDefaultVideoFormat(m_allVideoFormats.at(index).presetKey());
}

void PreferenceGeneralVC::selectDefaultAudioFormat(int index)
{
    if (index >= 0 && index < m_allAudioFormats.size())
        ZVSettings::setDefaultAudioFormat(m_allAudioFormats.at(index).presetKey());
}

void PreferenceGeneralVC::changeCompressStradegy(int index)
{
    // The tips follow the value read back from the setting, not the index passed in.
    ZVSettings::setDefaultCompressStrategy(index);
    showCompressStrategyTips(ZVSettings::defaultCompressStrategy());
}

void PreferenceGeneralVC::changeCompressMode(int index)
{
    ZVSettings::setDefaultCompressMode(index);
    showCompressModeTips(ZVSettings::defaultCompressMode());
}

void PreferenceGeneralVC::showCompressStrategyTips(qint64 strategy)
{
    // Strategy 0, the first item, gets Tips1; any other value gets Tips2. changeCompressMode's
    // tips follow the same rule.
    m_compressStrategyLabel->setText(
            strategy == 0 ? qtTrId("Preference.General.CompressionStrategy.Tips1")
                          : qtTrId("Preference.General.CompressionStrategy.Tips2"));
}

void PreferenceGeneralVC::showCompressModeTips(qint64 mode)
{
    m_compressModeLabel->setText(mode == 0 ? qtTrId("Preference.General.CompressionMode.Tips1")
                                           : qtTrId("Preference.General.CompressionMode.Tips2"));
}

// --- Preview length and running-task limits ------------------------------------------------

void PreferenceGeneralVC::changeRunningTasks()
{
    // A stepper at 350 is put back to 300 under a blocker, so this handler does not run twice; 300
    // is then stored and shown.
    const int seconds
            = limited(m_previewDurationStepper->value(), kMinPreviewSeconds, kMaxPreviewSeconds);
    {
        const QSignalBlocker blocker(m_previewDurationStepper);
        m_previewDurationStepper->setValue(seconds);
    }
    ZVSettings::setDefaultPreviewDuration(m_previewDurationStepper->value());
    showPreviewDuration();
}

void PreferenceGeneralVC::showPreviewDuration()
{
    // Shows the stored length, not the stepper's value.
    m_previewDurationTextField->setText(qtTrId("Preference.General.PreviewDuration.Seconds")
                                                .arg(ZVSettings::defaultPreviewDuration()));
}

void PreferenceGeneralVC::adjustMaxVideoTask()
{
    adjustCount(m_maxVideoTaskTextField,
                m_maxVideoTaskStepper,
                kMaxVideoTasks,
                &ZVSettings::setDefaultMaximumRunningVideoTasks);
}

void PreferenceGeneralVC::adjustMaxAudioTask()
{
    adjustCount(m_maxAudioTaskTextField,
                m_maxAudioTaskStepper,
                kMaxAudioTasks,
                &ZVSettings::setDefaultMaximumRunningAudioTasks);
}

void PreferenceGeneralVC::applyTypedMaxVideoTasks()
{
    // Runs on each keystroke and again when editing finishes, so an emptied or invalid field is
    // refilled with the stepper's value at once.
    applyTypedCount(m_maxVideoTaskTextField,
                    m_maxVideoTaskStepper,
                    kMaxVideoTasks,
                    &ZVSettings::setDefaultMaximumRunningVideoTasks);
}

void PreferenceGeneralVC::applyTypedMaxAudioTasks()
{
    applyTypedCount(m_maxAudioTaskTextField,
                    m_maxAudioTaskStepper,
                    kMaxAudioTasks,
                    &ZVSettings::setDefaultMaximumRunningAudioTasks);
}

// --- Access to the whole disk --------------------------------------------------------------

void PreferenceGeneralVC::enableRootFolder()
{
    // The button toggles: when the root grant is present it is removed and nothing is asked.
    if (ZVBookMarkCacher::shared().currentBookMarks().contains(m_rootFolder)) {
        ZVBookMarkCacher::shared().removeBookmark(m_rootFolder);
        refreshRootFolderTitle();
        return;
    }
    // The prompt starts at the root folder.
    const std::optional<QString> chosen = folderChooser().chooseFolder(
            {m_rootFolder, QString(), qtTrId("Preference.Permission.Prompt")});
    // Only the whole disk is granted here; another folder is ignored.
    if (!chosen || QDir::cleanPath(*chosen) != m_rootFolder)
        return;
    // Reached only when the cleaned choice is exactly the root folder.
    ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_rootFolder)});
    refreshRootFolderTitle();
}

void PreferenceGeneralVC::refreshRootFolderTitle()
{
    // The grant itself, not whether "/" may be written: on this system that is the root's alone.
    const bool granted = ZVBookMarkCacher::shared().currentBookMarks().contains(m_rootFolder);
    // The text switches between enable and disable with the grant.
    m_enableRootFolderBtn->setText(granted ? qtTrId("Preference.Permission.DisableHomeFolderBtn")
                                           : qtTrId("Preference.Permission.EnableHomeFolderBtn"));
}
