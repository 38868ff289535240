#pragma once

#include "screens/TaskScreen.h"
#include "shell/MainViewController.h"

#include <QList>
#include <QUrl>
#include <QWidget>

namespace zvtest {

// A task page that notes the files it is given, in place of a real screen.
class RecordingScreen : public QWidget, public TaskScreen
{
public:
    explicit RecordingScreen(ZVTaskType type)
        : m_type(type)
    {}

    ZVTaskType taskType() const override { return m_type; }
    void showOpenPanel(bool, bool) override {}
    void addFiles(const QList<QUrl> &urls, bool someRefused) override
    {
        added << urls;
        refused << someRefused;
    }
    void updateEmptyViews() override {}
    qsizetype taskCount() const override { return 0; }
    qsizetype selectedTaskCount() const override { return 0; }
    qsizetype runningTaskCount() const override { return 0; }
    void setAllTasksSelected(bool) override {}

    QList<QList<QUrl>> added;
    QList<bool> refused;

private:
    ZVTaskType m_type;
};

// Puts a recording page on each of the main screen's four task rows; the pages in the order
// convert video, compress video, merge video, convert audio.
inline QList<RecordingScreen *> installRecordingScreens(MainViewController &main)
{
    QList<RecordingScreen *> screens;
    for (ZVTaskType type : {ZVTaskType::ConvertVideo,
                            ZVTaskType::CompressVideo,
                            ZVTaskType::MergeVideo,
                            ZVTaskType::ConvertAudio}) {
        auto *screen = new RecordingScreen(type);
        main.setPage(MainViewController::rowOfTaskType(type), screen, screen);
        screens << screen;
    }
    return screens;
}

} // namespace zvtest
