#pragma once

#include "screens/TaskViewController.h"

class ConvertAudioTableCellView;
class ConvertAudioView;

// How a convert-audio row calls its screen: the common row calls and nothing more.
using ConvertAudioTaskDelegate = TaskRowDelegate;

// The convert-audio page: audio files become convert-audio tasks, converted in their own pool.
class ConvertAudioViewController : public TaskViewController
{
    Q_OBJECT
public:
    static TaskScreenTraits convertAudioTraits();

    explicit ConvertAudioViewController(QWidget *parent = nullptr);

    ConvertAudioView *convertAudioView() const;
    ConvertAudioTableCellView *convertAudioRow(qsizetype index) const;

    // An empty list loads nothing; it only tells that every file was refused.
    void addFiles(const QList<QUrl> &urls, bool someRefused) override;

protected:
    TaskTableCellView *createTaskCell() override;
    QSize rowPictureSize() const override;
    QString failedFormatText(const ZVTask &task) const override;
};
