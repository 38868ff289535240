#pragma once

#include "screens/TaskDropViewDelegate.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class ActionBarButton;
class QLabel;
class QMimeData;
class QVBoxLayout;

// The page of a task screen and the target of its drops: it shows either the empty state (a quiet
// icon, one line and the add button) or the screen's task view, and hosts the screen's messages.
// Subclasses say which files their screen leaves out and when drops are refused.
class TaskDropView : public QWidget
{
    Q_OBJECT
public:
    // audio: the zone keeps audio files (and tells when only videos were dropped), else videos.
    TaskDropView(bool audio, const QString &emptyTextKey, QWidget *parent = nullptr);

    TaskDropViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TaskDropViewDelegate *delegate) { m_delegate = delegate; }

    ActionBarButton *addConvertFileBtn() const { return m_addConvertFileBtn; }
    QWidget *addFileView() const { return m_addFileView; }
    // Puts the screen's task view below the empty state; the screen shows one of the two.
    void setTaskView(QWidget *taskView);

    bool isAudio() const { return m_audio; }
    // A file the screen never loads (the restricted mode's "vob", protected audio).
    virtual bool isRefusedFile(const QUrl &url) const;
    // Drops are refused while the zone's screen loads files.
    virtual bool refusesDrops() const;

    // The files of the screen's kind, less the refused ones; someRefused tells whether any file
    // was left out.
    QList<QUrl> removeRefusedFiles(const QList<QUrl> &mediaFiles, bool *someRefused) const;

    // The drop itself; false when it is refused.
    bool performDragOperation(const QMimeData *data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_audio;
    TaskDropViewDelegate *m_delegate = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_addFileView = nullptr;
    ActionBarButton *m_addConvertFileBtn = nullptr;
};
