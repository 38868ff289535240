#pragma once

#include "model/ZVTargetFormat.h"
#include "model/ZVTask.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AspectFillImageView;
class ElidedLabel;
class FlatButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SelectFormatVC;
class TaskRowDelegate;
class TaskRowMap;
class ZVConverterManager;
class ZVConverterManagerDelegate;
class ZVOverlayController;
class ZVProgressView;

// One row of a task screen's table: a card with the check box, the thumbnail, the screen's own
// source and target columns, the status area and the delete button. The row acts on the task it
// shows, found again by its id at each use, wherever the list has put it meanwhile; it starts,
// queues, previews and cancels that task, reveals its output and plays its source. Every start of a
// task (its Start button, Start All, the queue rule) goes through startConvertTask.
//
// A screen's row subclasses the frame: it fills sourceColumn() and targetColumn() in its
// constructor, shows a task in showTask, and gives the engine call and the start events.
class TaskTableCellView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 156;
    static constexpr QSize kThumbnailSize{160, 90};

    TaskTableCellView(ZVTaskType type, QWidget *parent = nullptr);
    ~TaskTableCellView() override;

    ZVTaskType taskType() const { return m_type; }
    // Where the row's task is in the screen's list now; -1 once it is gone.
    qsizetype index() const;
    const QString &taskId() const { return m_taskId; }
    // The task the row shows from now on, and where the screen's rows find their tasks.
    void setTask(const QString &taskId, const TaskRowMap *rows)
    {
        m_taskId = taskId;
        m_rows = rows;
    }
    TaskRowDelegate *taskDelegate() const { return m_taskDelegate; }
    void setTaskDelegate(TaskRowDelegate *delegate) { m_taskDelegate = delegate; }
    ZVConverterManagerDelegate *converterDelegate() const { return m_converterDelegate; }
    void setConverterDelegate(ZVConverterManagerDelegate *delegate)
    {
        m_converterDelegate = delegate;
    }

    // Fills the row for the task (the check box, the columns, the status).
    virtual void showTask(const ZVTask &task, bool selected);

    // Row operations; each acts on the row's task and does nothing once it is gone.
    void startConvertTask();
    void startPreview();
    void cancelConvertTask();
    void cancelWaitingTask();
    void openFile();
    void playMedia();
    virtual void showSelectFormatView() {}
    SelectFormatVC *selectFormatVC() const { return m_selectFormatVC; }
    virtual void showEditFormatView() {}

    // Which areas a status shows. formatType matters for Ready only: audio targets have no
    // preview.
    virtual void applyTaskStatus(ZVTaskStatus status, std::optional<ZVFormatType> formatType);
    // Switches the controls that change or start the task; not the check box, delete or preview.
    virtual void setTaskControlsEnabled(bool enabled);
    // Progress ring empty and no remaining time.
    void clearProgress();
    void showProgress(double progress, const QString &remainText);
    void showRemainText(const QString &text);

    QCheckBox *selectTaskBtn() const { return m_selectTaskBtn; }
    AspectFillImageView *thumbnailImage() const { return m_thumbnailImage; }
    FlatButton *playBtn() const { return m_playBtn; }
    FlatButton *formatBtn() const { return m_formatBtn; }
    FlatButton *editButton() const { return m_editButton; }
    QWidget *startActionView() const { return m_startActionView; }
    QWidget *runningActionView() const { return m_runningActionView; }
    QWidget *statusActionView() const { return m_statusActionView; }
    FlatButton *startBtn() const { return m_startBtn; }
    FlatButton *previewBtn() const { return m_previewBtn; }
    QLabel *previewLabel() const { return m_previewLabel; }
    ZVProgressView *previewProgressView() const { return m_previewProgressView; }
    ZVProgressView *progressView() const { return m_progressView; }
    QLabel *remainTimeLabel() const { return m_remainTimeLabel; }
    FlatButton *cancelBtn() const { return m_cancelBtn; }
    QLabel *statusImage() const { return m_statusImage; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QWidget *cancelWaitingStackView() const { return m_cancelWaitingStackView; }
    FlatButton *cancelWaitingBtn() const { return m_cancelWaitingBtn; }
    QWidget *openFileStackView() const { return m_openFileStackView; }
    FlatButton *openFileBtn() const { return m_openFileBtn; }
    FlatButton *deleteBtn() const { return m_deleteBtn; }

protected:
    // The row's task in the screen's list, changed in place; null once it is gone.
    ZVTask *task() const;
    ZVConverterManager &convertManager() const { return *m_convertManager; }

    QVBoxLayout *sourceColumn() const { return m_sourceColumn; }
    QVBoxLayout *targetColumn() const { return m_targetColumn; }
    // For rows that show no target: the arrow and the target column go.
    void hideTargetColumn();

    // The pool the task runs in: how many of it run now, and how many may.
    virtual qsizetype runningPoolCount() const;
    virtual qint64 poolLimit() const;
    // Starts the engine's job for the task at index; returns the session id (-1: none started).
    virtual qint64
    startSession(const QString &targetFolder, qsizetype index, const ZVTask &task, bool preview)
            = 0;
    // The usage events of a real start.
    virtual void recordStartEvents(const ZVTask &task) = 0;
    virtual bool supportsPreview() const { return true; }

    // A plain-text label in the small grey type of the property grid.
    static QLabel *makePropertyLabel(QWidget *parent);
    // The source's name at the top of a row, in the title type, elided in the middle.
    static ElidedLabel *makeTitleLabel(QWidget *parent);
    // The cells two by two, left to right and top to bottom, under the column's earlier content.
    static void addPropertyGrid(QVBoxLayout *column, const QList<QWidget *> &cells);
    // The widgets side by side in one holder.
    static QWidget *lineOf(QWidget *parent, std::initializer_list<QWidget *> widgets);
    static QString loc(const char *key);
    // The video's thumbnail, or no picture, with the play glyph in a colour that reads on it.
    void showThumbnail(const std::optional<ZVVideo> &video);
    // "~" and the size of a stream of the bit rate over the duration; "~" alone when no size can
    // be given.
    static QString estimatedSizeText(qint64 bitsPerSecond, float durationSeconds);
    // Where the format picker and editors are pinned: the window's content view.
    QWidget *overlayHost() const;
    // Shows a format picker or editor over the window; its answer is for this row's task.
    void showFormatOverlay(ZVOverlayController *overlay, const ZVTask &task);
    // The preset picker for this row's task, opened on the task's own tab (or the fallback's).
    void showPresetPicker(ZVMediaType mediaType, ZVFormatType fallbackType);
    // "Convert_Action" with the action, then "Convert_<kind>_Format" with the source's extension
    // and the target format, and "Convert_<kind>_Template" with the preset's group and name.
    static void recordConvertStartEvents(const QString &action,
                                         const QString &kind,
                                         const std::optional<QString> &targetFormat,
                                         const ZVTask &task);

    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildFrame();
    QWidget *buildStatusArea();
    // Gives the focus held in the status area to the control that took the place of the one that
    // had it.
    void settleStatusFocus();

    ZVTaskType m_type;
    QString m_taskId;
    const TaskRowMap *m_rows = nullptr;
    ZVConverterManager *m_convertManager;
    TaskRowDelegate *m_taskDelegate = nullptr;
    ZVConverterManagerDelegate *m_converterDelegate = nullptr;

    QCheckBox *m_selectTaskBtn = nullptr;
    QWidget *m_thumbnailView = nullptr;
    AspectFillImageView *m_thumbnailImage = nullptr;
    FlatButton *m_playBtn = nullptr;
    QWidget *m_taskDetailView = nullptr;
    QVBoxLayout *m_sourceColumn = nullptr;
    QVBoxLayout *m_targetColumn = nullptr;
    QWidget *m_arrowView = nullptr;
    FlatButton *m_formatBtn = nullptr;
    FlatButton *m_editButton = nullptr;
    QWidget *m_startActionView = nullptr;
    QWidget *m_runningActionView = nullptr;
    QWidget *m_statusActionView = nullptr;
    FlatButton *m_startBtn = nullptr;
    QWidget *m_previewTaskStackView = nullptr;
    FlatButton *m_previewBtn = nullptr;
    QLabel *m_previewLabel = nullptr;
    ZVProgressView *m_previewProgressView = nullptr;
    ZVProgressView *m_progressView = nullptr;
    QLabel *m_remainTimeLabel = nullptr;
    FlatButton *m_cancelBtn = nullptr;
    QLabel *m_statusImage = nullptr;
    QLabel *m_statusLabel = nullptr;
    QWidget *m_cancelWaitingStackView = nullptr;
    FlatButton *m_cancelWaitingBtn = nullptr;
    QWidget *m_openFileStackView = nullptr;
    FlatButton *m_openFileBtn = nullptr;
    FlatButton *m_deleteBtn = nullptr;
    QWidget *m_statusArea = nullptr;
    // The status area's control that last lost the focus to a change of the task's status.
    QPointer<QWidget> m_statusFocus;
    bool m_statusFocusPending = false;

    SelectFormatVC *m_selectFormatVC = nullptr;
};
