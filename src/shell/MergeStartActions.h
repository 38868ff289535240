#pragma once

class MainViewController;
class MergeVideoViewController;

// Start All and Cancel All of the merge page: a merge is started only from here, into the output
// folder the user may write, and stopped only from here; the merge screen runs it in between.
class MergeStartActions
{
public:
    explicit MergeStartActions(MainViewController &main);

    // Asks for the output folder's grant, then starts the merge of the whole list and swaps the
    // footer's Start for Cancel All. A refused grant changes nothing.
    void startMerge();
    // Stops the merge under way and brings back Start.
    void cancelMerge();
    // The same without waiting for the merge's processes, for a quit that waits for them.
    void cancelMergeForQuit();

private:
    MergeVideoViewController *screen() const;
    void showMergeRunning(bool running);

    MainViewController &m_main;
};
