/*
 * Builds the main screen: the left menu, and beside it a column of header bar, stacked pages and
 * footer bar. Each menu row has a slot holding its page and, on task rows, a TaskScreen that
 * reports back here through setGlobalTaskDelegate; setPage swaps a row's placeholder for its real
 * page. Menu selection, list, loading and finish reports all lead to taskListDidChange, which
 * redraws the bars through updateActionBars and selectionDidChange, with the loading lock applied
 * last. Bulk actions go to a BulkTaskActions set from outside, and opened files are sent to the
 * video or audio pages.
 */
#include "shell/MainViewController.h"

#include "kit/ActionBarButton.h"
#include "kit/AlertHelper.h"
#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "kit/LocKey.h"
#include "kit/NamedColorView.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "screens/TaskScreen.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainFooterActionView.h"
#include "shell/MainHeaderActionView.h"
#include "shell/PreferenceWindowController.h"

#include <algorithm>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A menu row's fixed data: its identifier, used as the placeholder's object name and in the log,
// and its task type. A row without a type has no task list and shows neither bar.
struct PageInfo
{
    const char *identifier;
    std::optional<ZVTaskType> type;
};

// Indexed by menu row. rowOfTaskType returns the first row with a given type, so each task type
// appears only once.
const PageInfo kPageInfo[MainViewController::kPageCount] = {
        {"ConvertVideoItem", ZVTaskType::ConvertVideo},
        {"CompressVideoItem", ZVTaskType::CompressVideo},
        {"MergeVideoItem", ZVTaskType::MergeVideo},
        {"ConvertAudioItem", ZVTaskType::ConvertAudio},
        {"RecordVideoItem", std::nullopt},
        {"ToolboxItem", std::nullopt},
};

// The suffix is lower-cased before the compare and the caller passes a lower-case extension, so
// for "m4p" both "a.m4p" and "a.M4P" are dropped. A file without a suffix is kept.
QList<QUrl> withoutExtension(const QList<QUrl> &urls, const QString &lowerCaseExtension)
{
    QList<QUrl> kept;
    for (const QUrl &url : urls) {
        if (QFileInfo(url.toLocalFile()).suffix().toLower() != lowerCaseExtension)
            kept.append(url);
    }
    return kept;
}

bool isValidRow(int row)
{
    return row >= 0 && row < MainViewController::kPageCount;
}

// A row's page until the real one is put in: the page background, titled where no header bar
// carries the title.
QWidget *makeEmptyPage(int row)
{
    // The placeholder takes the row's identifier as its object name.
    auto *page = new NamedColorView(QStringLiteral("ColorMainBG"));
    page->setObjectName(MainViewController::tabIdentifier(row));
    // A task row shows its title in the header bar, so its placeholder stays blank.
    if (MainViewController::taskTypeOfRow(row))
        return page;
    // value gives an empty title when the title list has no entry for this row.
    auto *title = new QLabel(leftMenuTitles().value(row), page);
    MainHeaderActionView::styleTitle(title);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 30, 24, 24);
    column->addWidget(title);
    column->addStretch(1);
    return page;
}

} // namespace

MainViewController::MainViewController(QWidget *parent)
    : QWidget(parent)
{
    setupMainView();
}

MainViewController::~MainViewController()
{
    // The screens report to this object; they go first.
    for (PageSlot &slot : m_pages) {
        if (TaskScreen *screen = slot.liveScreen())
            screen->setGlobalTaskDelegate(nullptr);
        // The screen pointer is cleared before its page is deleted, so the slot never points at a
        // deleted screen.
        slot.screen = nullptr;
        delete slot.page;
    }
}

void MainViewController::setupMainView()
{
    m_leftMenuTable = new LeftMenuTable(this);
    m_headerActionView = new MainHeaderActionView(this);
    m_mainTabView = new QStackedWidget(this);
    m_footerActionView = new MainFooterActionView(this);
    // One placeholder per row, so the stack index equals the row until a page is deleted from
    // outside; stackIndexOf accounts for that case.
    for (int row = 0; row < kPageCount; ++row) {
        m_pages[row].page = makeEmptyPage(row);
        m_mainTabView->addWidget(m_pages[row].page);
    }

    auto *pageColumn = new QVBoxLayout;
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    pageColumn->addWidget(m_headerActionView);
    pageColumn->addWidget(m_mainTabView, 1);
    pageColumn->addWidget(m_footerActionView);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // makeMenuColumn moves the menu into the column and creates the settings, contact and feedback
    // buttons, so it has to run before their connects below.
    row->addWidget(makeMenuColumn());
    row->addLayout(pageColumn, 1);

    connect(m_leftMenuTable,
            &QTableWidget::itemSelectionChanged,
            this,
            &MainViewController::leftMenuSelectionDidChange);
    // toggleSelectAll takes the on state that the click carries, since each click flips the box.
    connect(selectAllBtn(), &FlatButton::clicked, this, &MainViewController::toggleSelectAll);
    connect(addFileBtn(), &FlatButton::clicked, this, [this] { addMediaToCurrentTab(false); });
    connect(addFolderBtn(), &FlatButton::clicked, this, [this] { addMediaToCurrentTab(true); });
    connect(startAllBtn(), &FlatButton::clicked, this, [this] {
        runBulkAction(&BulkTaskActions::startAllTasks);
    });
    connect(cancelAllBtn(), &FlatButton::clicked, this, [this] {
        runBulkAction(&BulkTaskActions::cancelAllTasks);
    });
    connect(deleteAllBtn(), &FlatButton::clicked, this, [this] {
        runBulkAction(&BulkTaskActions::deleteAllTasks);
    });
    connect(modifyAllBtn(), &FlatButton::clicked, this, &MainViewController::showModifyAllMenu);
    // These three buttons exist only once makeMenuColumn has run in the layout above.
    connect(m_settingsBtn, &FlatButton::clicked, this, &MainViewController::openSettings);
    connect(m_contactBtn, &FlatButton::clicked, this, &MainViewController::openContactPage);
    connect(m_feedbackBtn, &FlatButton::clicked, this, &MainViewController::feedback);

    // Nothing is selected until the view first shows; until then the bars stand as for a page
    // without a list.
    updateActionBars(false, false, false);
}

// Needs m_leftMenuTable to exist already. It places the menu in a column of the menu colour and
// creates the three bottom action buttons, which it stores in their members.
QWidget *MainViewController::makeMenuColumn()
{
    // The menu, with the application's own actions below it.
    auto *column = new NamedColorView(QStringLiteral("ColorMenuBG"), this);
    column->setFixedWidth(LeftMenuTable::kWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(4);
    layout->addWidget(m_leftMenuTable, 1);
    const auto addAction = [column, layout](const char *image, const char *key) {
        auto *button = new ActionBarButton(
                ActionBarButton::Style::Plain, QString::fromLatin1(image), column);
        LocKey::set(button, QString::fromLatin1(key));
        layout->addWidget(button);
        return button;
    };
    m_settingsBtn = addAction("settings", "MainUI.Action.Settings");
    m_contactBtn = addAction("contact", "MainUI.Action.ContactUs");
    m_feedbackBtn = addAction("feedback", "MainUI.Action.Feedback");
    // The buttons keep their own width and sit centred under the menu.
    for (FlatButton *button : {m_settingsBtn, m_contactBtn, m_feedbackBtn})
        layout->setAlignment(button, Qt::AlignHCenter);
    return column;
}

QString MainViewController::tabIdentifier(int row)
{
    // A row outside the menu gives an empty identifier.
    return isValidRow(row) ? QString::fromLatin1(kPageInfo[row].identifier) : QString();
}

std::optional<ZVTaskType> MainViewController::taskTypeOfRow(int row)
{
    // A row outside the menu, like the record and toolbox rows, gives no type.
    return isValidRow(row) ? kPageInfo[row].type : std::nullopt;
}

int MainViewController::rowOfTaskType(ZVTaskType type)
{
    // Returns -1 when no row carries the type; selectMenuRow ignores that value.
    for (int row = 0; row < kPageCount; ++row) {
        if (kPageInfo[row].type == type)
            return row;
    }
    return -1;
}

void MainViewController::setPage(int row, QWidget *page, TaskScreen *screen)
{
    // A null page or a row outside the menu is ignored, and the slot keeps what it had.
    if (!isValidRow(row) || !page)
        return;
    PageSlot &slot = m_pages[row];
    // A screen already linked to this row stops reporting here, unless it is the one being set
    // again.
    if (TaskScreen *registered = slot.liveScreen(); registered && registered != screen)
        registered->setGlobalTaskDelegate(nullptr);
    QWidget *old = slot.page;
    slot.page = page;
    // The screen link is cleared here and made again below only if the new screen passes the type
    // check.
    slot.screen = nullptr;
    slot.screenObject = nullptr;
    // Setting the same page again leaves the stack as it is. A new page goes in at the old page's
    // index before the old one is removed and deleted, so later rows keep their places: with all
    // pages present, row 2 is inserted at index 2, the old page moves to 3 and is then removed.
    if (old != page) {
        m_mainTabView->insertWidget(stackIndexOf(row), page);
        if (old) {
            m_mainTabView->removeWidget(old);
            delete old;
        }
    }
    // Only the row on screen switches the stack now; any other row's page is shown when
    // leftMenuSelectionDidChange selects it.
    const bool shown = m_leftMenuTable->selectedRow() == row;
    if (shown)
        m_mainTabView->setCurrentWidget(page);

    const std::optional<ZVTaskType> type = taskTypeOfRow(row);
    // Only a screen whose type matches the row's is linked. A CompressVideo screen given for row 0
    // still shows as the page, but it gets no delegate and taskScreen returns null for that row.
    if (screen && type && screen->taskType() == *type) {
        slot.screen = screen;
        QObject *object = dynamic_cast<QObject *>(screen);
        slot.screenObject = object ? object : page;
        screen->setGlobalTaskDelegate(this);
    }
    placePagesInTabOrder();
    // The bars of the page on screen are redrawn from the new screen's list.
    if (shown)
        taskListDidChange(m_currentTaskType);
}

void MainViewController::placePagesInTabOrder()
{
    // A page put in after the bars were made would otherwise come after all of them; on screen
    // it stands between the header and the footer, and so does its place in the Tab order.
    QList<QWidget *> moved;
    QList<QWidget *> after;
    // Goes once around the focus chain from this widget and collects the focusable descendants:
    // those inside the page stack, then the others outside the menu and header, which are the
    // footer and menu-column buttons.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || !isAncestorOf(w))
            continue;
        if (m_mainTabView->isAncestorOf(w))
            moved.append(w);
        else if (!m_leftMenuTable->isAncestorOf(w) && !m_headerActionView->isAncestorOf(w)
                 && w != m_leftMenuTable)
            after.append(w);
    }
    // The chain is rebuilt from Add Folder, the header button created last. The pages follow the
    // header, and the rest keep their earlier relative order.
    QWidget *previous = addFolderBtn();
    for (QWidget *w : moved + after) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

int MainViewController::stackIndexOf(int row) const
{
    // A page deleted from outside has left the stack; the rows after it moved up.
    int index = 0;
    // Counts only the rows before this one that still have a page: with row 1's page deleted, row
    // 3 sits at stack index 2.
    for (int before = 0; before < row; ++before)
        index += m_pages[before].page ? 1 : 0;
    return index;
}

QWidget *MainViewController::page(int row) const
{
    return isValidRow(row) ? m_pages[row].page.data() : nullptr;
}

TaskScreen *MainViewController::taskScreen(ZVTaskType type) const
{
    // Returns null for a type on no row, a page deleted from outside, or a row with no linked
    // screen.
    const int row = rowOfTaskType(type);
    if (row < 0 || !m_pages[row].page)
        return nullptr;
    return m_pages[row].liveScreen();
}

void MainViewController::setBulkTaskActions(std::unique_ptr<BulkTaskActions> actions)
{
    // Takes ownership; an implementation set earlier is destroyed here.
    m_bulkTaskActions = std::move(actions);
}

void MainViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show that the application causes restores the stored row; a show from the window
    // system, such as restoring a minimised window, keeps the row that is on screen.
    if (!event->spontaneous())
        restoreSelectedMenuItem();
}

void MainViewController::restoreSelectedMenuItem()
{
    // A stored row outside the menu (an edited settings file) opens the first page.
    const qint64 stored = ZVSettings::selectedMenuItem();
    // A stored value of 9 or -1 opens row 0.
    selectMenuRow(stored >= 0 && stored < kPageCount ? int(stored) : 0);
}

void MainViewController::selectMenuRow(int row)
{
    // selectRow leads to leftMenuSelectionDidChange only when the selection actually changes;
    // selecting the row already on screen does nothing.
    if (isValidRow(row))
        m_leftMenuTable->selectRow(row);
}

int MainViewController::selectedMenuRow() const
{
    return m_leftMenuTable->selectedRow();
}

void MainViewController::leftMenuSelectionDidChange()
{
    const int row = m_leftMenuTable->selectedRow();
    if (!isValidRow(row))
        return;
    // If this row's page was deleted from outside, the stack keeps showing the previous page while
    // the bars follow the new row.
    if (m_pages[row].page)
        m_mainTabView->setCurrentWidget(m_pages[row].page);
    // The stored row is what restoreSelectedMenuItem selects on a later show.
    ZVSettings::setSelectedMenuItem(row);
    Console::line(QStringLiteral("Select Tab: "), tabIdentifier(row));
    m_currentTaskType = taskTypeOfRow(row);
    pageTitleLabel()->setText(leftMenuTitles().value(row));
    taskListDidChange(m_currentTaskType);
}

void MainViewController::taskListDidChange(std::optional<ZVTaskType> type)
{
    // A list that settled may let a waiting task take a place freed meanwhile, on any page.
    if (type && m_bulkTaskActions)
        m_bulkTaskActions->taskListDidChange(*type);
    // Only a report for the page on screen changes the bars.
    if (type != m_currentTaskType)
        return;
    // A row without a task type hides both bars.
    if (!type) {
        updateActionBars(false, false, false);
        return;
    }
    const TaskScreen *screen = taskScreen(*type);
    const bool hasTasks = screen && screen->taskCount() > 0;
    // The merge page shows the bars but no select-all box.
    updateActionBars(hasTasks, *type != ZVTaskType::MergeVideo, true);
    selectionDidChange(*type);
}

void MainViewController::updateActionBars(bool hasTasks, bool showSelectAll, bool showBars)
{
    // The box and its counter need a page that has a selection and at least one task.
    selectAllBtn()->setHidden(!(showSelectAll && hasTasks));
    selectLabel()->setHidden(!(showSelectAll && hasTasks));
    // A hidden bar gives its room to the page.
    m_headerActionView->setHidden(!showBars);
    m_footerActionView->setHidden(!showBars);

    // On the merge page a running merge swaps Start for Cancel and blocks adding files: with 3
    // tasks and 1 running, Cancel shows, Start hides and both add buttons are disabled.
    if (m_currentTaskType == ZVTaskType::MergeVideo) {
        const TaskScreen *merge = taskScreen(ZVTaskType::MergeVideo);
        const bool merging = merge && merge->runningTaskCount() > 0;
        m_footerActionView->setStartAndCancelShown(hasTasks && !merging, merging);
        addFolderBtn()->setEnabled(!merging);
        addFileBtn()->setEnabled(!merging);
    } else {
        m_footerActionView->setStartAndCancelShown(hasTasks, false);
        addFolderBtn()->setEnabled(true);
        addFileBtn()->setEnabled(true);
    }
    // Modify All is hidden on the compress page and on an empty list.
    modifyAllBtn()->setHidden(!(hasTasks && m_currentTaskType != ZVTaskType::CompressVideo));

    const bool merge = m_currentTaskType == ZVTaskType::MergeVideo;
    // The merge page gets the singular labels, the other pages the All labels.
    startAllBtn()->setText(qtTrId(merge ? "MainUI.Action.Start" : "MainUI.Action.StartAll"));
    modifyAllBtn()->setText(qtTrId(merge ? "MainUI.Action.Modify" : "MainUI.Action.ModifyAll"));
    // Runs last, so a loading page's lock overrides the enables set above.
    applyLoadingLock();
}

void MainViewController::selectionDidChange(ZVTaskType type)
{
    if (type != m_currentTaskType)
        return;
    const TaskScreen *screen = taskScreen(type);
    const qsizetype total = screen ? screen->taskCount() : 0;
    // The merge page counts every task as selected, so its bulk buttons are enabled whenever it
    // has tasks.
    const qsizetype selected = !screen                          ? 0
                               : type == ZVTaskType::MergeVideo ? total
                                                                : screen->selectedTaskCount();
    // A count above the total leaves the footer as it was.
    if (selected > total)
        return;
    // With 5 tasks: 0 selected gives the empty box and the plain label; 2 gives the partial image
    // and "2 / 5"; 5 gives the full image and "5 / 5".
    if (selected == 0) {
        m_footerActionView->setSelectAllState(false, QStringLiteral("checkbox_checked"));
        selectLabel()->setText(qtTrId("MainUI.SelectAllLabel.Title"));
    } else {
        m_footerActionView->setSelectAllState(true,
                                              selected == total
                                                      ? QStringLiteral("checkbox_checked")
                                                      : QStringLiteral("checkbox_checked_part"));
        selectLabel()->setText(QStringLiteral("%1 / %2").arg(selected).arg(total));
    }
    // Start, Modify and Delete All need a selection; Cancel All is controlled only by whether it
    // is shown.
    setBulkButtonsEnabled(selected > 0);
    applyLoadingLock();
}

void MainViewController::taskDidFinish(ZVTaskType type)
{
    // Passed on whatever page is on screen, so the task's pool can start its next waiting task.
    if (m_bulkTaskActions)
        m_bulkTaskActions->taskDidFinish(type);
    // The end of a merge brings back Start and the add buttons on the merge page.
    if (type == ZVTaskType::MergeVideo)
        taskListDidChange(m_currentTaskType);
}

void MainViewController::loadingStateDidChange(ZVTaskType type, bool isLoading)
{
    // Kept per task type, so the menu can stay locked while any page loads, not only the page on
    // screen.
    m_loadingPages.at(rawValue(type)) = isLoading;
    // The bars act on the page shown: another page's loading neither locks nor unlocks them; it
    // only holds the menu (applyLoadingLock does both for the page shown).
    if (type != m_currentTaskType) {
        m_leftMenuTable->setEnabled(!isLoadingAnyPage());
        return;
    }
    // When loading starts on the page on screen, its controls are only locked; when it ends, the
    // whole bar is redrawn, which releases the lock.
    if (isLoading) {
        applyLoadingLock();
        return;
    }
    taskListDidChange(m_currentTaskType);
}

bool MainViewController::isLoading(std::optional<ZVTaskType> type) const
{
    // No type means a page without a list, which never loads.
    return type && m_loadingPages.at(rawValue(*type));
}

bool MainViewController::isLoadingAnyPage() const
{
    return std::ranges::any_of(m_loadingPages, [](bool loading) { return loading; });
}

void MainViewController::applyLoadingLock()
{
    // Bar updates while the page shown loads (a list reported, the page shown again) must not
    // unlock what its loading locked.
    const bool loading = isLoading(m_currentTaskType);
    // While any page loads, the menu is disabled and the page on screen cannot change.
    m_leftMenuTable->setEnabled(!isLoadingAnyPage());
    selectAllBtn()->setEnabled(!loading);
    // When the page on screen is not loading, the enables set by the caller stay as they are.
    if (!loading)
        return;
    addFileBtn()->setEnabled(false);
    addFolderBtn()->setEnabled(false);
    setBulkButtonsEnabled(false);
}

void MainViewController::setBulkButtonsEnabled(bool enabled)
{
    startAllBtn()->setEnabled(enabled);
    modifyAllBtn()->setEnabled(enabled);
    deleteAllBtn()->setEnabled(enabled);
}

void MainViewController::toggleSelectAll(bool on)
{
    // The merge page has no selection of its own, so there the click only redraws the bar.
    if (m_currentTaskType && *m_currentTaskType != ZVTaskType::MergeVideo) {
        if (TaskScreen *screen = taskScreen(*m_currentTaskType))
            screen->setAllTasksSelected(on);
    }
    // The bar is redrawn from the screen's real counts, so the box's look follows the screen
    // rather than the click alone.
    taskListDidChange(m_currentTaskType);
}

void MainViewController::addMediaToCurrentTab(bool isFolder)
{
    if (!m_currentTaskType)
        return;
    // A page without a linked screen ignores both add buttons.
    if (TaskScreen *screen = taskScreen(*m_currentTaskType))
        screen->showOpenPanel(!isFolder, isFolder);
}

void MainViewController::runBulkAction(void (BulkTaskActions::*action)())
{
    // Nothing happens before setBulkTaskActions is called or on a page without a task type.
    if (m_bulkTaskActions && m_currentTaskType)
        (m_bulkTaskActions.get()->*action)();
}

void MainViewController::showModifyAllMenu()
{
    if (m_bulkTaskActions && m_currentTaskType)
        m_bulkTaskActions->showModifyAllMenu(modifyAllBtn());
}

void MainViewController::openFiles(const QList<QUrl> &urls)
{
    QStringList notRegular;
    // Both passes add to the same list of entries that are not regular files.
    const QList<QUrl> videos = ComUtil::collectMediaFiles(urls, false, &notRegular);
    const QList<QUrl> audios = ComUtil::collectMediaFiles(urls, true, &notRegular);
    // The HUD appears only when nothing usable was found, and it names the first such entry; any
    // HUD already shown is hidden first.
    if (videos.isEmpty() && audios.isEmpty() && !notRegular.isEmpty()) {
        hideHUD(this);
        showHUD(this, qtTrId("HUDMsg.NotRegularFile").arg(notRegular.first()), true);
        return;
    }
    if (!videos.isEmpty()) {
        // Audio files opened together with videos are left out: one question, one page.
        const int response = showAlert(qtTrId("Alert.Title.VideoDetected"),
                                       QString(),
                                       qtTrId("LeftMenu.Main.Title.ConvertVideo"),
                                       qtTrId("LeftMenu.Main.Title.CompressVideo"),
                                       {},
                                       AlertStyle::Informational,
                                       window(),
                                       AlertEscape::Dismisses);
        // The files go to the page the user picked in the alert.
        dispatchOpenedVideos(response, videos);
        return;
    }
    if (audios.isEmpty())
        return;
    Console::line(QStringLiteral("Convert Audio"));
    // .m4p files are dropped, and the second argument to addFiles is true when at least one file
    // was left out.
    const QList<QUrl> kept = withoutExtension(audios, QStringLiteral("m4p"));
    if (TaskScreen *screen = taskScreen(ZVTaskType::ConvertAudio))
        screen->addFiles(kept, kept.size() < audios.size());
    // The audio page is brought on screen after its files were added.
    selectMenuRow(rowOfTaskType(ZVTaskType::ConvertAudio));
}

void MainViewController::dispatchOpenedVideos(int response, const QList<QUrl> &videos)
{
    ZVTaskType type;
    // The first button is Convert Video and the second Compress Video; Escape or any other
    // response adds nothing.
    if (response == kAlertFirstButtonReturn) {
        type = ZVTaskType::ConvertVideo;
        Console::line(QStringLiteral("Convert Video"));
    } else if (response == kAlertSecondButtonReturn) {
        type = ZVTaskType::CompressVideo;
        Console::line(QStringLiteral("Compress Video"));
    } else {
        return;
    }
    // .vob files are dropped only when ZVSettings::isIRM() holds, and addFiles is told when any
    // file was left out.
    const QList<QUrl> kept
            = ZVSettings::isIRM() ? withoutExtension(videos, QStringLiteral("vob")) : videos;
    if (TaskScreen *screen = taskScreen(type))
        screen->addFiles(kept, kept.size() < videos.size());
    selectMenuRow(rowOfTaskType(type));
}

void MainViewController::openSettings()
{
    PreferenceWindowController::showPreferences(this);
}

void MainViewController::openContactPage()
{
    openPage(QUrl(ComUtil::contactPageURL(), QUrl::StrictMode));
}

void MainViewController::openPage(const QUrl &page)
{
    // A URL that fails strict parsing or has no scheme, such as an empty contact address, opens
    // nothing.
    if (!page.isValid() || page.scheme().isEmpty())
        return;
    // The readable address is used in the message shown when the page cannot be opened.
    const QString address = page.toDisplayString();
    ComUtil::openURL(
            page,
            openingFailureMessage(this, qtTrId("HUDMsg.OpenPageFailed").arg(address), address));
}

void MainViewController::feedback()
{
    // All support recipients go into one line separated by commas, which the failure message
    // names.
    const QString recipients = ComUtil::supportMailRecipients().join(QStringLiteral(", "));
    ComUtil::sendFeedbackMail(openingFailureMessage(this,
                                                    qtTrId("HUDMsg.OpenMailFailed").arg(recipients),
                                                    QStringLiteral("mailto:") + recipients));
}

void MainViewController::mouseMoveEvent(QMouseEvent *event)
{
    // Space that takes no click of its own drags the window.
    if ((event->buttons() & Qt::LeftButton) && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mouseMoveEvent(event);
}

// The bar widgets live in the header and footer views; these accessors reach them there.
QLabel *MainViewController::pageTitleLabel() const
{
    return m_headerActionView->titleLabel();
}
FlatButton *MainViewController::addFileBtn() const
{
    return m_headerActionView->addFileBtn();
}
FlatButton *MainViewController::addFolderBtn() const
{
    return m_headerActionView->addFolderBtn();
}
FlatButton *MainViewController::selectAllBtn() const
{
    return m_footerActionView->selectAllBtn();
}
QLabel *MainViewController::selectLabel() const
{
    return m_footerActionView->selectLabel();
}
FlatButton *MainViewController::startAllBtn() const
{
    return m_footerActionView->startAllBtn();
}
FlatButton *MainViewController::cancelAllBtn() const
{
    return m_footerActionView->cancelAllBtn();
}
FlatButton *MainViewController::modifyAllBtn() const
{
    return m_footerActionView->modifyAllBtn();
}
FlatButton *MainViewController::deleteAllBtn() const
{
    return m_footerActionView->deleteAllBtn();
}
