/*
 * Runs the Modify All button of the convert and merge pages. showModifyAllMenu decides whether the
 * menu opens for the current page, and the menu refills itself through rebuildModifyAllMenu each
 * time it is about to show. Select Format opens a shared format picker. Edit Format opens the
 * audio or the video editor, loaded with the first selected task's format. The picker and both
 * editors are made on first use, parented to this object and reused, while the menu is parented to
 * the main screen.
 */
#include "shell/ModifyAllMenu.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "formats/SelectFormatVC.h"
#include "shell/MainViewController.h"
#include "shell/TaskBulkActions.h"

#include <QMenu>

#include <algorithm>

namespace {

// The selected tasks of the given page type, as the shared converter manager holds them.
QList<ZVTask> selectedTasksOf(ZVTaskType type)
{
    return TaskBulkActions::selectedTasks(ZVConverterManager::shared(), type);
}

// A task counts as busy while running or previewing; a convert page opens the menu only if some
// selected task is not busy.
bool isBusy(const ZVTask &task)
{
    return task.status == ZVTaskStatus::Running || task.status == ZVTaskStatus::Previewing;
}

} // namespace

ModifyAllMenu::ModifyAllMenu(MainViewController &main, QObject *parent)
    : QObject(parent)
    , m_main(main)
    , m_modifyAllMenu(new QMenu(&main))
{
    // Rebuilt on every opening, so the items follow the page and selection of that moment.
    connect(m_modifyAllMenu, &QMenu::aboutToShow, this, [this] {
        rebuildModifyAllMenu(m_modifyAllMenu);
    });
}

ModifyAllMenu::~ModifyAllMenu()
{
    // The menu belongs to the main screen, which may keep going with other bulk actions.
    delete m_modifyAllMenu;
}

// Compares each format with the first, so an empty list gives true without first() ever being
// read. With formats A, A, B the third differs, so the result is false.
bool ModifyAllMenu::allFormatsEqual(const QList<ZVTargetFormat> &formats)
{
    return std::all_of(formats.cbegin(), formats.cend(), [&formats](const ZVTargetFormat &one) {
        return one == formats.first();
    });
}

void ModifyAllMenu::showModifyAllMenu(QWidget *sender)
{
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type || !m_modifyAllMenu || !sender)
        return;
    // The compress page leaves opens false, so its button shows nothing.
    bool opens = false;
    switch (*type) {
    case ZVTaskType::ConvertVideo:
    case ZVTaskType::ConvertAudio: {
        const QList<ZVTask> selected = selectedTasksOf(*type);
        opens = std::any_of(selected.cbegin(), selected.cend(), [](const ZVTask &task) {
            return !isBusy(task);
        });
        break;
    }
    // All merge parts are checked, not only the selected ones: one running part keeps the menu
    // shut.
    case ZVTaskType::MergeVideo: {
        const QList<ZVTask> &parts = ZVConverterManager::shared().mergeVideoTasks;
        opens = std::none_of(parts.cbegin(), parts.cend(), [](const ZVTask &task) {
            return task.status == ZVTaskStatus::Running;
        });
        break;
    }
    case ZVTaskType::CompressVideo:
        break;
    }
    // Opened just below the button's bottom-left corner.
    if (opens)
        m_modifyAllMenu->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

QList<ZVTargetFormat> ModifyAllMenu::selectedFormats() const
{
    QList<ZVTargetFormat> formats;
    if (const std::optional<ZVTaskType> type = m_main.currentTaskType()) {
        for (const ZVTask &task : selectedTasksOf(*type))
            formats.append(task.format);
    }
    return formats;
}

void ModifyAllMenu::rebuildModifyAllMenu(QMenu *menu)
{
    // Only the menu this object made is refilled.
    if (!m_modifyAllMenu || menu != m_modifyAllMenu)
        return;
    // clear() deletes the actions the menu owns, so both items are made anew and the QPointer
    // fields lose the old ones.
    menu->clear();
    m_selectFormatAction = new QAction(qtTrId("ModifyAll.Menu.SelectFormat"), menu);
    m_editFormatAction = new QAction(qtTrId("ModifyAll.Menu.EditFormat"), menu);
    connect(m_selectFormatAction,
            &QAction::triggered,
            this,
            &ModifyAllMenu::showGeneralFormatSelector);
    connect(m_editFormatAction, &QAction::triggered, this, &ModifyAllMenu::showGeneralFormatEditor);
    menu->addAction(m_selectFormatAction);

    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    // A convert page offers Edit Format only when the selected formats all match, the merge page
    // always offers it, and any other page never does.
    const bool editable = (type == ZVTaskType::ConvertVideo || type == ZVTaskType::ConvertAudio)
                                  ? allFormatsEqual(selectedFormats())
                                  : type == ZVTaskType::MergeVideo;
    if (editable)
        menu->addAction(m_editFormatAction);
}

void ModifyAllMenu::showGeneralFormatSelector()
{
    if (!m_selectFormatVC)
        m_selectFormatVC = new SelectFormatVC(true, this);
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (type == ZVTaskType::ConvertVideo || type == ZVTaskType::MergeVideo) {
        m_selectFormatVC->setMediaType(ZVMediaType::Video);
        m_selectFormatVC->setCurrentSelectedFormatType(ZVFormatType::VideoFormat);
    } else if (type == ZVTaskType::ConvertAudio) {
        m_selectFormatVC->setMediaType(ZVMediaType::Audio);
        m_selectFormatVC->setCurrentSelectedFormatType(ZVFormatType::AudioFormat);
    }
    m_selectFormatVC->setIsMerge(type == ZVTaskType::MergeVideo);
    m_selectFormatVC->setTargetPage(type);
    m_selectFormatVC->showIn(&m_main);
}

void ModifyAllMenu::showGeneralFormatEditor()
{
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type || *type == ZVTaskType::CompressVideo)
        return;
    const QList<ZVTask> tasks = selectedTasksOf(*type);
    if (tasks.isEmpty())
        return;
    // The first selected task's format stands for all: they share it, or the item is not there.
    const ZVTargetFormat &format = tasks.first().format;
    // A video task whose target is an audio format is edited as audio, with the editor told that
    // it comes from video.
    if (*type == ZVTaskType::ConvertAudio
        || (*type == ZVTaskType::ConvertVideo && format.type == ZVFormatType::AudioFormat)) {
        EditAudioFormatVC &editor = audioEditor();
        editor.setAudioFormat(format);
        editor.setFromVideo(*type == ZVTaskType::ConvertVideo);
        editor.setTargetPage(type);
        editor.showIn(&m_main);
        return;
    }
    EditVideoFormatVC &editor = videoEditor();
    editor.setVideoFormat(format);
    editor.setTargetPage(type);
    editor.showIn(&m_main);
}

EditVideoFormatVC &ModifyAllMenu::videoEditor()
{
    // Made once and kept, parented to this object.
    if (!m_editFormatVC)
        m_editFormatVC = new EditVideoFormatVC(true, this);
    return *m_editFormatVC;
}

EditAudioFormatVC &ModifyAllMenu::audioEditor()
{
    if (!m_editAudioFormatVC)
        m_editAudioFormatVC = new EditAudioFormatVC(true, this);
    return *m_editAudioFormatVC;
}
