/*
 * Builds and drives one task row. The row is a card with a pick box, a thumbnail with a play
 * button, source and target columns, and a status area that stacks three views; applyTaskStatus
 * shows one of those views. The row holds only its task's id. Every action finds the task again
 * through the row map, which gives -1 once the task is gone, and looks it up once more after any
 * call that can change the list before it writes to the task. Actions report to the task delegate
 * with the current index. Conversions and previews start sessions whose ids the row stores in the
 * task.
 */
#include "screens/TaskTableCellView.h"

#include "formats/SelectFormatVC.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVConverterManagerDelegate.h"
#include "formats/ZVOverlayController.h"
#include "kit/ActionBarButton.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/LocKey.h"
#include "kit/NamedColorView.h"
#include "kit/NamedImage.h"
#include "kit/RowCheckBox.h"
#include "kit/TabStops.h"
#include "kit/ZVProgressView.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/NamedColors.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskRowDelegate.h"
#include "screens/TaskRowMap.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {
// The parent must not be null, because its palette gives the icon colour. The button shows an
// 18-pixel image only, on a 28-pixel square with a clear background at rest and when active. When
// the named selected colour is not defined, the active icon keeps the placeholder colour.
FlatButton *iconButton(const QString &imageName, const char *toolTipKey, QWidget *parent)
{
    auto *button = new FlatButton(parent);
    button->setImage(NamedImage::pixmap(imageName, QSize(18, 18)));
    button->setImagePosition(FlatButton::ImagePosition::ImageOnly);
    button->setBorderWidth(0);
    const QColor clear(0, 0, 0, 0);
    button->setButtonColor(clear);
    button->setActiveButtonColor(clear);
    const QColor icon = parent->palette().color(QPalette::PlaceholderText);
    button->setIconColor(icon);
    button->setActiveIconColor(NamedColors::color(QStringLiteral("ColorSelected")).value_or(icon));
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(qtTrId(toolTipKey));
    return button;
}
} // namespace

TaskTableCellView::TaskTableCellView(ZVTaskType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_convertManager(&ZVConverterManager::shared())
{
    buildFrame();
}

TaskTableCellView::~TaskTableCellView() = default;

QString TaskTableCellView::loc(const char *key)
{
    return qtTrId(key);
}

// Bits per second times seconds gives bits, and 0.125 turns bits into bytes. For example,
// 8,000,000 b/s over 10 s gives 10,000,000 bytes. A result under one byte, or one that is not
// finite, gives the bare tilde.
QString TaskTableCellView::estimatedSizeText(qint64 bitsPerSecond, float durationSeconds)
{
    const float bytes = float(bitsPerSecond) * durationSeconds * 0.125f;
    // Beyond 2^63 bytes the count has no integer to truncate to.
    if (!std::isfinite(bytes) || bytes < 1 || bytes >= 9.2e18f)
        return QStringLiteral("~");
    return QStringLiteral("~") + ZVMedia::byteCountText(qint64(bytes));
}

// Inside a QMainWindow that has a central widget, overlays go on that widget. Any other top-level
// window hosts them itself.
QWidget *TaskTableCellView::overlayHost() const
{
    QWidget *top = window();
    if (auto *mainWindow = qobject_cast<QMainWindow *>(top);
        mainWindow && mainWindow->centralWidget())
        return mainWindow->centralWidget();
    return top;
}

// Shows nothing when the row's task is gone. The picker is made once per row and reused after
// that. It opens on the task's format type, or on the given fallback when the task has none.
void TaskTableCellView::showPresetPicker(ZVMediaType mediaType, ZVFormatType fallbackType)
{
    Console::line(QStringLiteral("select format row: "), QString::number(index()));
    const ZVTask *current = task();
    if (!current)
        return;
    if (!m_selectFormatVC)
        m_selectFormatVC = new SelectFormatVC(false, this);
    m_selectFormatVC->setMediaType(mediaType);
    m_selectFormatVC->setCurrentSelectedFormatType(current->format.type.value_or(fallbackType));
    showFormatOverlay(m_selectFormatVC, *current);
}

// The overlay is bound to the task id and type. The delegate is told the row's current index
// before the overlay shows, because the overlay's result goes to this row's task.
void TaskTableCellView::showFormatOverlay(ZVOverlayController *overlay, const ZVTask &task)
{
    overlay->setTask(task.id, m_type);
    if (m_taskDelegate)
        m_taskDelegate->setSelectedFormatIndex(index());
    overlay->showIn(overlayHost());
}

// Sends three events: the action, the source and target formats, and the template. The last two
// are named from the kind; for example, kind "Video" gives "Convert_Video_Format" and
// "Convert_Video_Template". A missing target format is sent as "unknown", and the template name is
// the format's group and name joined by a space.
void TaskTableCellView::recordConvertStartEvents(const QString &action,
                                                 const QString &kind,
                                                 const std::optional<QString> &targetFormat,
                                                 const ZVTask &task)
{
    const QString prefix = QStringLiteral("Convert_") + kind;
    ComUtil::trackEvent(QStringLiteral("Convert_Action"), {{QStringLiteral("action"), action}});
    ComUtil::trackEvent(
            prefix + QStringLiteral("_Format"),
            {{QStringLiteral("originalFormat"), task.media.ext},
             {QStringLiteral("targetFormat"), targetFormat.value_or(QStringLiteral("unknown"))}});
    ComUtil::trackEvent(
            prefix + QStringLiteral("_Template"),
            {{QStringLiteral("name"), task.format.group + QLatin1Char(' ') + task.format.name}});
}

QLabel *TaskTableCellView::makePropertyLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::PlaceholderText));
    label->setPalette(grey);
    return label;
}

ElidedLabel *TaskTableCellView::makeTitleLabel(QWidget *parent)
{
    auto *label = new ElidedLabel(parent);
    QFont title = label->font();
    title.setPixelSize(15);
    title.setWeight(QFont::DemiBold);
    label->setFont(title);
    return label;
}

// Moves each widget into a new holder with no margins. The widgets sit 6 pixels apart and are
// centred vertically, and a trailing stretch keeps them packed to the left.
QWidget *TaskTableCellView::lineOf(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget *widget : widgets) {
        widget->setParent(holder);
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return holder;
}

// A missing video or thumbnail leaves the pixmap null, and that null pixmap is passed on to the
// image view. The picture is fetched by local path at the row's thumbnail size.
void TaskTableCellView::showThumbnail(const std::optional<ZVVideo> &video)
{
    QPixmap thumbnail;
    if (video && video->thumbnail)
        thumbnail = RowPictureCache::pixmap(video->thumbnail->toLocalFile(), kThumbnailSize);
    m_thumbnailImage->setImage(thumbnail);
    // White reads over a picture; without one the glyph sits on the bare card, in the text colour
    // of an enabled row (rows are disabled while their page loads).
    m_playBtn->setIconColor(thumbnail.isNull()
                                    ? palette().color(QPalette::Normal, QPalette::WindowText)
                                    : QColor(Qt::white));
}

// Fills two columns row by row: cell 0 goes to (0,0), cell 1 to (0,1) and cell 2 to (1,0). An odd
// count leaves the last row's right cell empty.
void TaskTableCellView::addPropertyGrid(QVBoxLayout *column, const QList<QWidget *> &cells)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    for (qsizetype at = 0; at < cells.size(); ++at)
        grid->addWidget(cells.at(at), int(at / 2), int(at % 2));
    column->addLayout(grid);
}

// The card is a rounded colour view inside margins of 12 and 6 pixels. The source and target
// columns share the spare width 3 to 3, while the other parts keep their own sizes.
// buildStatusArea must run before the connections below, because it makes the start, preview,
// cancel and reveal buttons they connect.
void TaskTableCellView::buildFrame()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 6);
    m_taskDetailView = new NamedColorView(QStringLiteral("ColorTableCellBG"), this);
    static_cast<NamedColorView *>(m_taskDetailView)->setCornerRadius(6);
    outer->addWidget(m_taskDetailView);

    auto *card = new QHBoxLayout(m_taskDetailView);
    card->setContentsMargins(10, 10, 10, 10);
    card->setSpacing(12);

    m_selectTaskBtn = new RowCheckBox(m_taskDetailView);
    card->addWidget(m_selectTaskBtn);

    m_thumbnailView = new QWidget(m_taskDetailView);
    m_thumbnailView->setFixedSize(kThumbnailSize);
    auto *thumbLayout = new QStackedLayout(m_thumbnailView);
    // In StackAll mode every page shows and only the current one is raised. The play holder is
    // added first to the empty layout, so it becomes current and its button sits over the image.
    thumbLayout->setStackingMode(QStackedLayout::StackAll);
    m_thumbnailImage = new AspectFillImageView(m_thumbnailView);
    m_thumbnailImage->setCornerRadius(4);
    m_playBtn = iconButton(QStringLiteral("play"), "Task.Action.Play", m_thumbnailView);
    auto *playHolder = new QWidget(m_thumbnailView);
    auto *playLayout = new QHBoxLayout(playHolder);
    playLayout->addWidget(m_playBtn, 0, Qt::AlignCenter);
    thumbLayout->addWidget(playHolder);
    thumbLayout->addWidget(m_thumbnailImage);
    card->addWidget(m_thumbnailView);

    auto *source = new QWidget(m_taskDetailView);
    m_sourceColumn = new QVBoxLayout(source);
    m_sourceColumn->setContentsMargins(0, 0, 0, 0);
    m_sourceColumn->setSpacing(4);
    card->addWidget(source, 3);

    auto *arrow = new QLabel(m_taskDetailView);
    arrow->setPixmap(NamedImage::tinted(QStringLiteral("arrow_right"),
                                        QSize(20, 20),
                                        palette().color(QPalette::PlaceholderText)));
    card->addWidget(arrow);
    m_arrowView = arrow;

    auto *target = new QWidget(m_taskDetailView);
    m_targetColumn = new QVBoxLayout(target);
    m_targetColumn->setContentsMargins(0, 0, 0, 0);
    m_targetColumn->setSpacing(4);
    m_formatBtn = new ActionBarButton(ActionBarButton::Style::Plain, QString(), target);
    m_formatBtn->setMinimumWidth(120);
    m_editButton = iconButton(QStringLiteral("edit"), "Task.Action.Edit", target);
    m_targetColumn->addWidget(lineOf(target, {m_formatBtn, m_editButton}), 0, Qt::AlignLeft);
    card->addWidget(target, 3);

    card->addWidget(buildStatusArea());
    m_deleteBtn = iconButton(QStringLiteral("delete"), "Task.Action.Delete", m_taskDetailView);
    card->addWidget(m_deleteBtn);

    // The row index is read at the click rather than stored. The delegate gets -1 when the task
    // has left the list.
    connect(m_selectTaskBtn, &QCheckBox::clicked, this, [this](bool checked) {
        const qsizetype row = index();
        Console::line(QStringLiteral("select row: "), QString::number(row));
        if (m_taskDelegate)
            m_taskDelegate->selectTask(checked, row);
    });
    connect(m_deleteBtn, &FlatButton::clicked, this, [this] {
        const qsizetype row = index();
        Console::line(QStringLiteral("delete row: "), QString::number(row));
        if (m_taskDelegate)
            m_taskDelegate->deleteTask(row);
    });
    connect(m_startBtn, &FlatButton::clicked, this, &TaskTableCellView::startConvertTask);
    connect(m_previewBtn, &FlatButton::clicked, this, &TaskTableCellView::startPreview);
    connect(m_cancelBtn, &FlatButton::clicked, this, &TaskTableCellView::cancelConvertTask);
    connect(m_cancelWaitingBtn, &FlatButton::clicked, this, &TaskTableCellView::cancelWaitingTask);
    connect(m_openFileBtn, &FlatButton::clicked, this, &TaskTableCellView::openFile);
    connect(m_playBtn, &FlatButton::clicked, this, &TaskTableCellView::playMedia);
    connect(m_formatBtn, &FlatButton::clicked, this, [this] { showSelectFormatView(); });
    connect(m_editButton, &FlatButton::clicked, this, [this] { showEditFormatView(); });
}

// The three views share one fixed area 150 pixels wide. Each status that applyTaskStatus shows
// leaves just one of them visible.
QWidget *TaskTableCellView::buildStatusArea()
{
    auto *area = new QWidget(m_taskDetailView);
    m_statusArea = area;
    area->setFixedWidth(150);
    auto *stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    m_startActionView = new QWidget(area);
    auto *start = new QVBoxLayout(m_startActionView);
    start->setContentsMargins(0, 0, 0, 0);
    m_startBtn = new ActionBarButton(ActionBarButton::Style::Accent, QString(), m_startActionView);
    m_startBtn->setText(loc("Task.Action.Start"));
    start->addWidget(m_startBtn, 0, Qt::AlignHCenter);
    m_previewBtn = iconButton(QStringLiteral("preview"), "Task.Action.Preview", m_startActionView);
    m_previewLabel = makePropertyLabel(m_startActionView);
    m_previewLabel->setText(loc("Task.Action.Preview"));
    m_previewTaskStackView = lineOf(m_startActionView, {m_previewBtn, m_previewLabel});
    start->addWidget(m_previewTaskStackView, 0, Qt::AlignHCenter);
    m_previewProgressView = new ZVProgressView(m_startActionView);
    m_previewProgressView->setFixedSize(28, 28);
    start->addWidget(m_previewProgressView, 0, Qt::AlignHCenter);
    stack->addWidget(m_startActionView);

    m_runningActionView = new QWidget(area);
    auto *running = new QVBoxLayout(m_runningActionView);
    running->setContentsMargins(0, 0, 0, 0);
    m_progressView = new ZVProgressView(m_runningActionView);
    m_progressView->setFixedSize(44, 44);
    m_cancelBtn = iconButton(QStringLiteral("cancel"), "Task.Action.Cancel", m_runningActionView);
    running->addWidget(
            lineOf(m_runningActionView, {m_progressView, m_cancelBtn}), 0, Qt::AlignHCenter);
    m_remainTimeLabel = makePropertyLabel(m_runningActionView);
    m_remainTimeLabel->setAlignment(Qt::AlignCenter);
    running->addWidget(m_remainTimeLabel);
    stack->addWidget(m_runningActionView);

    m_statusActionView = new QWidget(area);
    auto *status = new QVBoxLayout(m_statusActionView);
    status->setContentsMargins(0, 0, 0, 0);
    m_statusImage = new QLabel(m_statusActionView);
    m_statusLabel = new QLabel(m_statusActionView);
    m_statusLabel->setTextFormat(Qt::PlainText);
    status->addWidget(
            lineOf(m_statusActionView, {m_statusImage, m_statusLabel}), 0, Qt::AlignHCenter);
    m_cancelWaitingBtn
            = iconButton(QStringLiteral("cancel"), "Task.Action.Cancel", m_statusActionView);
    m_cancelWaitingStackView = lineOf(m_statusActionView, {m_cancelWaitingBtn});
    status->addWidget(m_cancelWaitingStackView, 0, Qt::AlignHCenter);
    m_openFileBtn = iconButton(QStringLiteral("reveal"), "Task.Action.Reveal", m_statusActionView);
    m_openFileStackView = lineOf(m_statusActionView, {m_openFileBtn});
    status->addWidget(m_openFileStackView, 0, Qt::AlignHCenter);
    stack->addWidget(m_statusActionView);
    return area;
}

// Hides the arrow and the widget that holds the format and edit buttons, which leaves only the
// source side.
void TaskTableCellView::hideTargetColumn()
{
    m_arrowView->hide();
    m_targetColumn->parentWidget()->hide();
}

void TaskTableCellView::paintEvent(QPaintEvent *)
{
    // The separator under the card.
    QPainter painter(this);
    QColor line = palette().color(QPalette::Mid);
    line.setAlpha(60);
    // The line is 1 pixel high and inset 12 pixels on each side, matching the card's margins. It
    // uses the palette's mid colour at alpha 60 of 255.
    painter.fillRect(QRect(12, height() - 1, width() - 24, 1), line);
}

bool TaskTableCellView::focusNextPrevChild(bool next)
{
    // A status change hides or disables the status control the user has just pressed (Start,
    // Cancel): the focus is held in the status area, not passed on to the next row, and once the
    // change is complete goes to the control that took that one's place.
    QWidget *focused = window()->focusWidget();
    // This applies only while the row is visible and the focus is on a control inside the area
    // that is no longer a tab stop. Any other focus moves on as usual.
    if (isVisible() && focused && focused != m_statusArea && m_statusArea->isAncestorOf(focused)
        && !TabStops::isTabStop(focused, this)) {
        m_statusFocus = focused;
        m_statusArea->setFocus(Qt::OtherFocusReason);
        // std::exchange makes sure only one settle is queued, however many focus moves come before
        // it runs.
        if (!std::exchange(m_statusFocusPending, true))
            QMetaObject::invokeMethod(
                    this, &TaskTableCellView::settleStatusFocus, Qt::QueuedConnection);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TaskTableCellView::settleStatusFocus()
{
    m_statusFocusPending = false;
    // Moved on meanwhile by the user or the program.
    if (window()->focusWidget() != m_statusArea)
        return;
    QWidget *control = m_statusFocus;
    if (!control || !TabStops::isTabStop(control, this)) {
        // The area's control of the new status; where it has none, the row's first control.
        QList<QWidget *> stops = TabStops::inReadingOrder(m_statusArea);
        if (stops.isEmpty())
            stops = TabStops::inReadingOrder(this);
        // An empty list gives null, and the focus then stays on the area.
        control = stops.value(0);
    }
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// The index is looked up by id on every call, so it stays right as tasks come and go. Without a
// row map it is -1.
qsizetype TaskTableCellView::index() const
{
    return m_rows ? m_rows->indexOfTask(m_taskId).value_or(-1) : -1;
}

// Points into the manager's list and holds only until that list changes. This is why the actions
// look the task up again after any call that can change the list.
ZVTask *TaskTableCellView::task() const
{
    const qsizetype at = index();
    if (at < 0)
        return nullptr;
    return &m_convertManager->tasks(m_type)[at];
}

void TaskTableCellView::showTask(const ZVTask &task, bool selected)
{
    m_selectTaskBtn->setChecked(selected);
    m_formatBtn->setText(LocKey::text(task.format.name));
    applyTaskStatus(task.status, task.format.type);
    // The format, edit and start controls are off while the task is running or previewing.
    setTaskControlsEnabled(task.status != ZVTaskStatus::Running
                           && task.status != ZVTaskStatus::Previewing);
}

qsizetype TaskTableCellView::runningPoolCount() const
{
    return ComUtil::runningVideoTaskCount(*m_convertManager);
}

// startConvertTask compares this limit with the running count. For example, with a limit of 2 and
// two video tasks running, a third start is queued as Waiting.
qint64 TaskTableCellView::poolLimit() const
{
    return ZVSettings::defaultMaximumRunningVideoTasks();
}

void TaskTableCellView::startConvertTask()
{
    ZVTask *current = task();
    if (!current)
        return;
    // An empty setting falls back to the folder of the source file.
    QString folder = ZVSettings::defaultTargetFolder();
    if (folder.isEmpty())
        folder = QFileInfo(current->media.url.toLocalFile()).absolutePath();
    const QString taskId = current->id;
    QString refused;
    const std::optional<QUrl> granted = ComUtil::grantFolderAccess(folder, &refused);
    if (!granted) {
        // A refusal that comes with a reason is shown to the user. Without a reason the start
        // simply stops.
        if (!refused.isEmpty() && m_taskDelegate)
            m_taskDelegate->showRowMessage(qtTrId("HUDMsg.FolderNotWritable").arg(refused));
        return;
    }
    // The grant may have asked the user; the list can have changed meanwhile.
    const std::optional<qsizetype> index = m_convertManager->indexOfTask(m_type, taskId);
    if (!index)
        return;
    ZVTask &found = m_convertManager->tasks(m_type)[*index];
    if (runningPoolCount() >= poolLimit()) {
        found.status = ZVTaskStatus::Waiting;
        if (m_taskDelegate)
            m_taskDelegate->updateTaskRow(*index, ZVTaskStatus::Waiting);
        return;
    }
    found.status = ZVTaskStatus::Running;
    if (m_taskDelegate)
        m_taskDelegate->updateTaskRow(*index, ZVTaskStatus::Running);
    // A copy of the task, taken before the start. It is the one the session and the recorded
    // events see, whatever becomes of the list entry.
    const ZVTask started = found;
    // The engine stores the session id in the task before this call returns, so every report of
    // the session that is handled later finds its task.
    const qint64 sessionId = startSession(granted->toLocalFile(), *index, started, false);
    if (const std::optional<qsizetype> now = m_convertManager->indexOfTask(m_type, taskId)) {
        ZVTask &afterStart = m_convertManager->tasks(m_type)[*now];
        // A negative id means the session did not start. The task goes back to Ready only if
        // nothing else has changed its status meanwhile, and then no start events are recorded.
        if (sessionId >= 0) {
            afterStart.ffmpegSessionId = sessionId;
        } else if (afterStart.status == ZVTaskStatus::Running) {
            afterStart.status = ZVTaskStatus::Ready;
            if (m_taskDelegate)
                m_taskDelegate->updateTaskRow(*now, ZVTaskStatus::Ready);
            return;
        }
    }
    recordStartEvents(started);
}

void TaskTableCellView::startPreview()
{
    ZVTask *current = task();
    if (!current || !supportsPreview())
        return;
    // Without the companion player, the player is opened with every edition off and no preview
    // starts.
    const CompanionPlayerEditions editions = ComUtil::isCompanionPlayerInstalled();
    if (!editions.installed) {
        ComUtil::trackEvent(QStringLiteral("Preview_Player_Not_Install"));
        ComUtil::openInCompanionPlayer(false, false, false, current->originalUrl);
        return;
    }
    const QString taskId = current->id;
    const qsizetype index = this->index();
    // The delegate may change the list while it shows the start. The task is then found again by
    // id, and if it is gone nothing starts.
    if (m_taskDelegate)
        m_taskDelegate->showPreviewStarted(index);
    current = task();
    if (!current || current->id != taskId)
        return;
    current->status = ZVTaskStatus::Previewing;
    // Started here on the main thread, not on a worker: the session id is in the task before any
    // report of the session can be handled, so even a very short clip finds its task again.
    const qint64 sessionId = startSession(QString(), index, *current, true);
    Console::line(QStringLiteral("preview ffmpegSessionId: "), QString::number(sessionId));
    if (m_taskDelegate)
        m_taskDelegate->previewSessionStarted(sessionId);
    if (const std::optional<qsizetype> now = m_convertManager->indexOfTask(m_type, taskId)) {
        ZVTask &previewing = m_convertManager->tasks(m_type)[*now];
        // As in startConvertTask, a failed start puts the task back to Ready only if its status is
        // still Previewing.
        if (sessionId >= 0) {
            previewing.ffmpegSessionId = sessionId;
        } else if (previewing.status == ZVTaskStatus::Previewing) {
            previewing.status = ZVTaskStatus::Ready;
            if (m_taskDelegate)
                m_taskDelegate->updateTaskRow(*now, ZVTaskStatus::Ready);
        }
    }
}

void TaskTableCellView::cancelConvertTask()
{
    ZVTask *current = task();
    // -1 marks a task without a session, and the row then does nothing.
    if (!current || current->ffmpegSessionId == -1)
        return;
    const qint64 sessionId = current->ffmpegSessionId;
    // The engine deletes the partial output once the process has ended; deleted now, the file
    // could be written again before FFmpeg stops. A run whose FFmpeg has already ended with
    // success is not cancelled: it completes and keeps its output.
    if (!m_convertManager->ffmpegRunner().cancel(sessionId))
        return;
    // Only a cancel the runner accepts reaches the converter delegate; a refused one leaves the
    // task as it is.
    if (m_converterDelegate)
        m_converterDelegate->didCancel(sessionId);
}

void TaskTableCellView::cancelWaitingTask()
{
    ZVTask *current = task();
    if (!current)
        return;
    // Only the status changes here; no session is touched.
    current->status = ZVTaskStatus::Ready;
    if (m_taskDelegate)
        m_taskDelegate->updateTaskRow(index(), ZVTaskStatus::Ready);
}

void TaskTableCellView::openFile()
{
    const ZVTask *current = task();
    // The screen tells a failure: the file manager may answer after this row was reused.
    if (current && current->targetUrl && m_taskDelegate)
        m_taskDelegate->revealOutput(*current->targetUrl);
}

void TaskTableCellView::playMedia()
{
    const ZVTask *current = task();
    if (!current)
        return;
    // The original file is opened even when no player is found. The call passes on the editions
    // and the website flag the check returned, and only the missing case is tracked.
    const CompanionPlayerEditions editions = ComUtil::isCompanionPlayerInstalled();
    if (!editions.installed)
        ComUtil::trackEvent(QStringLiteral("Play_Player_Not_Install"));
    ComUtil::openInCompanionPlayer(
            editions.standard, editions.pro, editions.website, current->originalUrl);
}

void TaskTableCellView::applyTaskStatus(ZVTaskStatus status, std::optional<ZVFormatType> formatType)
{
    const auto showStatus
            = [this](const char *textKey, const QString &image, bool cancelWaiting, bool openFile) {
                  m_startActionView->hide();
                  m_runningActionView->hide();
                  m_statusActionView->show();
                  m_cancelWaitingStackView->setVisible(cancelWaiting);
                  m_openFileStackView->setVisible(openFile);
                  m_statusLabel->setText(loc(textKey));
                  QPalette text = palette();
                  if (image == QStringLiteral("task_status_error"))
                      text.setColor(QPalette::WindowText, QColor(0xD6, 0x45, 0x45));
                  m_statusLabel->setPalette(text);
                  m_statusImage->setPixmap(NamedImage::pixmap(image, QSize(22, 22)));
              };
    switch (status) {
    case ZVTaskStatus::Ready: {
        m_startActionView->show();
        m_runningActionView->hide();
        m_statusActionView->hide();
        // A missing format type counts as not audio, so nullopt != AudioFormat is true and the
        // preview still shows.
        const bool preview = supportsPreview() && formatType != ZVFormatType::AudioFormat;
        m_previewBtn->setVisible(preview);
        m_previewLabel->setVisible(preview);
        m_previewProgressView->hide();
        m_previewProgressView->setProgressValue(0);
        break;
    }
    case ZVTaskStatus::Waiting:
        showStatus("Task.Action.Waiting", QStringLiteral("task_status_waiting"), true, false);
        break;
    case ZVTaskStatus::Running:
        m_startActionView->hide();
        m_runningActionView->show();
        m_statusActionView->hide();
        break;
    case ZVTaskStatus::Completed:
        showStatus("Task.Action.Completed", QStringLiteral("task_status_completed"), false, true);
        break;
    case ZVTaskStatus::Previewing:
        m_startActionView->show();
        m_runningActionView->hide();
        m_statusActionView->hide();
        m_previewBtn->hide();
        m_previewProgressView->show();
        m_previewProgressView->setProgressValue(0);
        break;
    case ZVTaskStatus::Failed:
        showStatus("Task.Action.Failed", QStringLiteral("task_status_error"), false, false);
        break;
    }
}

void TaskTableCellView::setTaskControlsEnabled(bool enabled)
{
    m_formatBtn->setEnabled(enabled);
    m_editButton->setEnabled(enabled);
    m_startBtn->setEnabled(enabled);
}

void TaskTableCellView::clearProgress()
{
    m_progressView->setProgressValue(0);
    m_remainTimeLabel->clear();
}

void TaskTableCellView::showProgress(double progress, const QString &remainText)
{
    // Both progress rings are driven at once. applyTaskStatus shows either the running view or the
    // start view, so only one of them is visible.
    m_progressView->setProgressValue(progress);
    m_previewProgressView->setProgressValue(progress);
    m_remainTimeLabel->setText(remainText);
}

void TaskTableCellView::showRemainText(const QString &text)
{
    m_remainTimeLabel->setText(text);
}
