/*
 * A page widget whose vertical layout holds an empty state (tinted icon, hint line, add button),
 * with the screen's task view placed below it. Every drag is accepted on entry and lights the add
 * button. A drop then goes through performDragOperation: it refuses non-local or unwanted URLs,
 * keeps the files of the page's kind, shows a message when none remain, and hands the rest to the
 * delegate. Subclasses narrow what is kept through isRefusedFile and refusesDrops.
 */
#include "screens/TaskDropView.h"

#include "kit/ActionBarButton.h"
#include "kit/ApplicationQuit.h"
#include "kit/HUDNSView.h"
#include "kit/LocKey.h"
#include "kit/NamedImage.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "platform/NamedColors.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

TaskDropView::TaskDropView(bool audio, const QString &emptyTextKey, QWidget *parent)
    : QWidget(parent)
    , m_audio(audio)
{
    // Without this the widget receives no drag or drop events.
    setAcceptDrops(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_addFileView = new QWidget(this);
    auto *empty = new QVBoxLayout(m_addFileView);
    empty->addStretch(1);
    auto *icon = new QLabel(m_addFileView);
    const QColor quiet = palette().color(QPalette::PlaceholderText);
    icon->setPixmap(NamedImage::tinted(QStringLiteral("drop_files"), QSize(96, 96), quiet));
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto *line = new QLabel(LocKey::text(emptyTextKey), m_addFileView);
    line->setObjectName(QStringLiteral("dropHint"));
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    empty->addWidget(line);
    m_addConvertFileBtn = new ActionBarButton(
            ActionBarButton::Style::Accent, QStringLiteral("add_file"), m_addFileView);
    m_addConvertFileBtn->setText(qtTrId("Task.Drop.AddFiles"));
    empty->addWidget(m_addConvertFileBtn, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_layout->addWidget(m_addFileView);
}

void TaskDropView::setTaskView(QWidget *taskView)
{
    // Added after the empty state, so it sits below it in the same layout.
    m_layout->addWidget(taskView);
}

bool TaskDropView::isRefusedFile(const QUrl &) const
{
    // By default no file is refused.
    return false;
}

bool TaskDropView::refusesDrops() const
{
    // Without a delegate, drops are never refused.
    return m_delegate && m_delegate->isLoading();
}

QList<QUrl> TaskDropView::removeRefusedFiles(const QList<QUrl> &mediaFiles, bool *someRefused) const
{
    QList<QUrl> kept;
    for (const QUrl &url : mediaFiles) {
        if (!isRefusedFile(url))
            kept << url;
    }
    if (someRefused)
        *someRefused = kept.size() < mediaFiles.size();
    return kept;
}

bool TaskDropView::performDragOperation(const QMimeData *data)
{
    if (refusesDrops() || !data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    if (ApplicationQuit::refusesFiles(urls))
        return false;
    // One non-local URL refuses the whole drop, not only that URL.
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            return false;
    }
    QStringList notRegular;
    const QList<QUrl> ownKind = ComUtil::collectMediaFiles(urls, m_audio, &notRegular);
    // The other kind is collected only to choose the message when none of the own kind remain.
    const QList<QUrl> otherKind = ComUtil::collectMediaFiles(urls, !m_audio);
    // Message priority: a file that is not regular is named first, then a wrong-kind drop;
    // otherwise the drop fails silently. hideHUD before showHUD makes the new message replace any
    // shown one.
    if (ownKind.isEmpty()) {
        if (!notRegular.isEmpty()) {
            hideHUD(this);
            showHUD(this, qtTrId("HUDMsg.NotRegularFile").arg(notRegular.first()), true);
        } else if (!otherKind.isEmpty()) {
            hideHUD(this);
            showHUD(this,
                    m_audio ? qtTrId("HUDMsg.AddVideoToAudio") : qtTrId("HUDMsg.AddAudioToVideo"),
                    true);
        }
        return false;
    }
    bool someRefused = false;
    const QList<QUrl> kept = removeRefusedFiles(ownKind, &someRefused);
    // This is reached even when isRefusedFile removed every file, so the delegate may get an empty
    // list with someRefused true.
    if (m_delegate)
        m_delegate->addFiles(kept, someRefused);
    return true;
}

void TaskDropView::paintEvent(QPaintEvent *)
{
    // When the named color is unknown, nothing is painted.
    if (const std::optional<QColor> color = NamedColors::color(QStringLiteral("ColorMainBG"))) {
        QPainter painter(this);
        painter.fillRect(rect(), *color);
    }
}

void TaskDropView::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag is accepted here, including ones the drop will refuse; the button lights up only
    // while the delegate is not loading.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!(m_delegate && m_delegate->isLoading()))
        m_addConvertFileBtn->setOn(true);
}

void TaskDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_addConvertFileBtn->setOn(false);
    QWidget::dragLeaveEvent(event);
}

void TaskDropView::dropEvent(QDropEvent *event)
{
    m_addConvertFileBtn->setOn(false);
    if (performDragOperation(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        // Ignoring the drop tells the drag source that nothing was copied.
        event->ignore();
    }
}
