/*
 * Declares the General preferences pane, a widget that builds its own controls, loads them from
 * ZVSettings and stores each change at once. The public accessors hand out the controls and the
 * preset lists. The public handlers are the same ones the controls are wired to, so each can also
 * be run directly. FolderItem numbers the output-folder pop-up's items, and folder prompts come
 * from an injected FolderChooser or from a file-dialog chooser the pane owns.
 */
#pragma once

#include "model/ZVTargetFormat.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class FolderChooser;
class PreferenceStepper;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The General pane of the preferences: every change is stored at once under its setting and
// affects only tasks created or started later. There is nothing to confirm or cancel.
class PreferenceGeneralVC : public QWidget
{
    Q_OBJECT
public:
    // Items of the output-folder pop-up.
    enum FolderItem { DefaultFolderItem = 0, SelectedFolderItem = 1, ChooseFolderItem = 2 };

    // Builds, wires and loads every control. The folder and the grant are read again on each
    // showing.
    explicit PreferenceGeneralVC(QWidget *parent = nullptr);
    ~PreferenceGeneralVC() override;

    // Asks for folders; not owned. Nothing: a file dialog over this pane's window.
    void setFolderChooser(FolderChooser *chooser);

    QComboBox *defaultTargetFolderBtn() const { return m_defaultTargetFolderBtn; }
    QPushButton *openTargetFolderBtn() const { return m_openTargetFolderBtn; }
    QCheckBox *convertCompleteBtn() const { return m_convertCompleteBtn; }
    QCheckBox *compressCompleteBtn() const { return m_compressCompleteBtn; }
    QCheckBox *timestampBtn() const { return m_timestampBtn; }
    QComboBox *defaultVideoFormatBtn() const { return m_defaultVideoFormatBtn; }
    QComboBox *defaultAudioFormatBtn() const { return m_defaultAudioFormatBtn; }
    QComboBox *defaultCompressStradegyBtn() const { return m_defaultCompressStradegyBtn; }
    QLabel *compressStrategyLabel() const { return m_compressStrategyLabel; }
    QComboBox *defaultCompressModeBtn() const { return m_defaultCompressModeBtn; }
    QLabel *compressModeLabel() const { return m_compressModeLabel; }
    QLabel *previewDurationTextField() const { return m_previewDurationTextField; }
    PreferenceStepper *previewDurationStepper() const { return m_previewDurationStepper; }
    QPushButton *enableRootFolderBtn() const { return m_enableRootFolderBtn; }
    QLineEdit *maxVideoTaskTextField() const { return m_maxVideoTaskTextField; }
    QLineEdit *maxAudioTaskTextField() const { return m_maxAudioTaskTextField; }
    PreferenceStepper *maxVideoTaskStepper() const { return m_maxVideoTaskStepper; }
    PreferenceStepper *maxAudioTaskStepper() const { return m_maxAudioTaskStepper; }

    // Preset lists in the order of the default-format pop-ups, item for item.
    const QList<ZVTargetFormat> &allVideoFormats() const { return m_allVideoFormats; }
    const QList<ZVTargetFormat> &allAudioFormats() const { return m_allAudioFormats; }
    // The folder the middle pop-up item offers. It stays after Default is chosen, so the item can
    // bring it back.
    QString selectedFolderPath() const { return m_selectedFolderPath; }
    // True unless the middle item's row is hidden in the pop-up's list view.
    bool isSelectedFolderItemVisible() const;

    // A path inside the home folder written with "~" in its place.
    static QString displayPath(const QString &path);

    // Store the default or the remembered folder, then bring the pop-up in line.
    void selectTargetFolderDefault();
    void selectTargetFolderSelected();
    void chooseTargetFolder();
    void openTargetFolder();
    void selectDefaultVideoFormat(int index);
    void selectDefaultAudioFormat(int index);
    void changeCompressStradegy(int index);
    void changeCompressMode(int index);
    void enableRootFolder();
    // Clamps the preview-length stepper to its range and stores the result.
    void changeRunningTasks();
    // Run by the steppers: clamp to 1...maximum, store, then copy into the field.
    void adjustMaxVideoTask();
    void adjustMaxAudioTask();
    // Run by the text fields: store a valid typed count, else restore the stepper's value.
    void applyTypedMaxVideoTasks();
    void applyTypedMaxAudioTasks();
    // Brings the pop-up, its middle item and the Open button in line with the stored folder.
    void refreshTargetFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void setupControls();
    void connectControls();
    void targetFolderActivated(int index);
    // Why a folder action did nothing, on the pane.
    void showMessage(const QString &message);
    void setSelectedFolderItemVisible(bool visible);
    void refreshRootFolderTitle();
    void showCompressStrategyTips(qint64 strategy);
    void showCompressModeTips(qint64 mode);
    void showPreviewDuration();
    int indexOfStoredVideoFormat() const;
    int indexOfStoredAudioFormat() const;
    // The injected chooser if one is set, else the owned file-dialog chooser.
    FolderChooser &folderChooser();

    // Created in buildControls; placed in this widget's layout, they become its children.
    QComboBox *m_defaultTargetFolderBtn = nullptr;
    QPushButton *m_openTargetFolderBtn = nullptr;
    QCheckBox *m_convertCompleteBtn = nullptr;
    QCheckBox *m_compressCompleteBtn = nullptr;
    QCheckBox *m_timestampBtn = nullptr;
    QComboBox *m_defaultVideoFormatBtn = nullptr;
    QComboBox *m_defaultAudioFormatBtn = nullptr;
    QComboBox *m_defaultCompressStradegyBtn = nullptr;
    QLabel *m_compressStrategyLabel = nullptr;
    QComboBox *m_defaultCompressModeBtn = nullptr;
    QLabel *m_compressModeLabel = nullptr;
    QLabel *m_previewDurationTextField = nullptr;
    PreferenceStepper *m_previewDurationStepper = nullptr;
    QPushButton *m_enableRootFolderBtn = nullptr;
    QLineEdit *m_maxVideoTaskTextField = nullptr;
    QLineEdit *m_maxAudioTaskTextField = nullptr;
    PreferenceStepper *m_maxVideoTaskStepper = nullptr;
    PreferenceStepper *m_maxAudioTaskStepper = nullptr;

    QList<ZVTargetFormat> m_allVideoFormats;
    QList<ZVTargetFormat> m_allAudioFormats;
    // The only folder enableRootFolder grants; the chosen path is compared with it after
    // cleanPath.
    const QString m_rootFolder = QStringLiteral("/");
    QString m_selectedFolderPath;

    FolderChooser *m_folderChooser = nullptr;
    // Made on first need when no chooser is injected, over the window the pane has at that moment.
    std::unique_ptr<FolderChooser> m_fileDialogChooser;
};
