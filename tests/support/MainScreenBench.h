/*
 * Builds a shown main window whose task rows hold the real convert-video, compress-video,
 * convert-audio and merge screens, and gives it bulk actions bound to that window. On destruction
 * it deletes the window first. It then empties the engine's task and selection lists and resets
 * the merge state, so the next test starts with a blank engine.
 */
#pragma once

#include "engine/ZVConverterManager.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "shell/MainViewController.h"
#include "shell/TaskBulkActions.h"
#include "support/MainWindowRows.h"

namespace zvtest {

// The main screen with the four real task pages and its bulk actions, shown. Going, it takes
// every task and selection out of the engine's lists.
struct MainScreenBench
{
    MainViewController *main = new MainViewController;
    ConvertVideoViewController *convert = new ConvertVideoViewController;
    CompressVideoViewController *compress = new CompressVideoViewController;
    ConvertAudioViewController *convertAudio = new ConvertAudioViewController;
    MergeVideoViewController *merge = new MergeVideoViewController;

    MainScreenBench()
    {
        // Each screen's row comes from its own taskType(), so the order of this list does not
        // decide the rows.
        for (TaskViewController *screen :
             std::initializer_list<TaskViewController *>{convert, compress, convertAudio, merge})
            main->setPage(MainViewController::rowOfTaskType(screen->taskType()), screen, screen);
        main->setBulkTaskActions(std::make_unique<TaskBulkActions>(*main));
        main->resize(1100, 800);
        main->show();
    }

    ~MainScreenBench()
    {
        delete main;
        clearAllTasks();
        ZVConverterManager &engine = ZVConverterManager::shared();
        engine.resetMergeState();
    }

    MainScreenBench(const MainScreenBench &) = delete;
    MainScreenBench &operator=(const MainScreenBench &) = delete;
};

} // namespace zvtest
