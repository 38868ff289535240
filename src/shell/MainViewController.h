#pragma once

#include "screens/GlobalTaskOperationViewDelegate.h"
#include "shell/BulkTaskActions.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class FlatButton;
class LeftMenuTable;
class MainFooterActionView;
class MainHeaderActionView;
class QLabel;
class QStackedWidget;
class TaskScreen;

// The main window's content: the left menu, one page per menu row in a stack (the tab view), and
// the header and footer bars around the page, kept in step with the list of the page shown.
//
// Pages, by menu row: 0 convert video, 1 compress video, 2 merge video, 3 convert audio,
// 4 screen-recorder recommendation, 5 toolbox. Each row starts with an empty page of its own;
// the real pages are put in with setPage.
class MainViewController : public QWidget, public GlobalTaskOperationViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 6;

    explicit MainViewController(QWidget *parent = nullptr);
    ~MainViewController() override;

    // Puts the page of a menu row (0 to 5) in place of the row's current page, which is deleted.
    // The main screen owns the page. On rows 0 to 3 the screen (usually the page itself) becomes
    // the row's task screen and gets the main screen as its globalTaskDelegate, but only when its
    // task type is the row's; otherwise the page shows without a screen behind the bars.
    void setPage(int row, QWidget *page, TaskScreen *screen = nullptr);
    QWidget *page(int row) const;
    // The registered screen of a task type; null while none is (or its page is gone).
    TaskScreen *taskScreen(ZVTaskType type) const;
    // What the footer's bulk buttons and the queue rule run; owned by the main screen.
    void setBulkTaskActions(std::unique_ptr<BulkTaskActions> actions);
    BulkTaskActions *bulkTaskActions() const { return m_bulkTaskActions.get(); }

    static QString tabIdentifier(int row);
    static std::optional<ZVTaskType> taskTypeOfRow(int row);
    static int rowOfTaskType(ZVTaskType type);

    // The task type of the page shown; empty on the pages without a task list and before the first
    // row is selected.
    std::optional<ZVTaskType> currentTaskType() const { return m_currentTaskType; }
    // Selects a menu row as a click does (the page, the stored row, the bars).
    void selectMenuRow(int row);
    int selectedMenuRow() const;

    // GlobalTaskOperationViewDelegate. The bars show the current page only: a report about
    // another page's list leaves them alone.
    void taskListDidChange(std::optional<ZVTaskType> type) override;
    void selectionDidChange(ZVTaskType type) override;
    void taskDidFinish(ZVTaskType type) override;
    // Each page has its own loading state; the bars lock for the loading of the page shown only,
    // the left menu while any page loads.
    void loadingStateDidChange(ZVTaskType type, bool isLoading) override;

    void updateActionBars(bool hasTasks, bool showSelectAll, bool showBars);

    // Files opened with the application: videos go, after the user chose, to the convert or the
    // compress page; audio files, when no video came with them, to the convert-audio page.
    void openFiles(const QList<QUrl> &urls);
    // The chosen page of the video question (1000 convert, 1001 compress) takes the videos.
    void dispatchOpenedVideos(int response, const QList<QUrl> &videos);
    // The main screen's own actions: the preferences window, the support page, a feedback mail.
    // When nothing opens the page or the mail, the main screen says so.
    void openSettings();
    void openContactPage();
    void feedback();
    // Opens a web page; when no browser opens it, the main screen says so.
    void openPage(const QUrl &page);
    // Whether files load into the page of that type; false for no page.
    bool isLoading(std::optional<ZVTaskType> type) const;
    bool isLoadingAnyPage() const;

    LeftMenuTable *leftMenuTable() const { return m_leftMenuTable; }
    QStackedWidget *mainTabView() const { return m_mainTabView; }
    MainHeaderActionView *headerActionView() const { return m_headerActionView; }
    MainFooterActionView *footerActionView() const { return m_footerActionView; }
    QLabel *pageTitleLabel() const;
    FlatButton *addFileBtn() const;
    FlatButton *addFolderBtn() const;
    FlatButton *selectAllBtn() const;
    QLabel *selectLabel() const;
    FlatButton *startAllBtn() const;
    FlatButton *cancelAllBtn() const;
    FlatButton *modifyAllBtn() const;
    FlatButton *deleteAllBtn() const;
    FlatButton *settingsBtn() const { return m_settingsBtn; }
    FlatButton *contactBtn() const { return m_contactBtn; }
    FlatButton *feedbackBtn() const { return m_feedbackBtn; }

protected:
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct PageSlot
    {
        QPointer<QWidget> page;
        // Pages and screens can be deleted from outside: the screen counts only while the object
        // it is (or, for a screen that is no QObject, its page) still lives.
        TaskScreen *screen = nullptr;
        QPointer<QObject> screenObject;
        TaskScreen *liveScreen() const { return screenObject ? screen : nullptr; }
    };

    void setupMainView();
    QWidget *makeMenuColumn();
    // Puts the pages' controls between the header bar and the footer bar in the Tab order.
    void placePagesInTabOrder();
    int stackIndexOf(int row) const;
    void restoreSelectedMenuItem();
    void leftMenuSelectionDidChange();
    void toggleSelectAll(bool on);
    void addMediaToCurrentTab(bool isFolder);
    void setBulkButtonsEnabled(bool enabled);
    void applyLoadingLock();
    void runBulkAction(void (BulkTaskActions::*action)());
    void showModifyAllMenu();

    LeftMenuTable *m_leftMenuTable = nullptr;
    QStackedWidget *m_mainTabView = nullptr;
    MainHeaderActionView *m_headerActionView = nullptr;
    MainFooterActionView *m_footerActionView = nullptr;
    FlatButton *m_settingsBtn = nullptr;
    FlatButton *m_contactBtn = nullptr;
    FlatButton *m_feedbackBtn = nullptr;
    std::array<PageSlot, kPageCount> m_pages;
    std::unique_ptr<BulkTaskActions> m_bulkTaskActions;
    std::optional<ZVTaskType> m_currentTaskType;
    std::array<bool, enumCaseCount<ZVTaskType>()> m_loadingPages{};
};
