/*
 * Builds one picker tab: a fixed-width group list beside a preset list, both filled from the
 * shared converter manager. The group list is given the notification name of the tab's kind. Every
 * tab listens to the default notification centre, and when that name arrives with a group string
 * it loads that group's presets into the right-hand list and records the group in m_shownGroup.
 * showPresetsOfSelectedGroup and selectFirstGroupAndPreset bring the right list in line with the
 * left one's selection. reportSelection passes the selected preset to the delegate, and also runs
 * each time the tab is shown.
 */
#include "formats/FormatTabView.h"

#include "engine/ZVConverterManager.h"
#include "formats/FormatLeftMenuTable.h"
#include "formats/FormatRightMenuTable.h"
#include "model/ZVNotifications.h"
#include "platform/NamedColors.h"

#include <QHBoxLayout>

namespace {

// Sets the list's Base colour from a named colour; an unknown name leaves the palette as it is.
void paintBackground(QWidget *list, const char *colorName)
{
    const auto color = NamedColors::color(QLatin1String(colorName));
    if (!color)
        return;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, *color);
    list->setPalette(palette);
}

} // namespace

// m_convertManager is bound in the initialiser list, so configureTables can read the group lists
// from it in the body.
FormatTabView::FormatTabView(ZVFormatType kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_convertManager(ZVConverterManager::shared())
{
    configureTables();
}

FormatTabView::~FormatTabView() = default;

// Video, and any kind not listed, uses the general group notification, so the video tab and its
// group list agree on that name.
QString FormatTabView::groupNotificationName(ZVFormatType kind)
{
    switch (kind) {
    case ZVFormatType::AudioFormat:
        return ZVNotificationName::AudioFormatGroupChanged;
    case ZVFormatType::DeviceFormat:
        return ZVNotificationName::DeviceFormatGroupChanged;
    case ZVFormatType::SocialFormat:
        return ZVNotificationName::SocialFormatGroupChanged;
    case ZVFormatType::VideoFormat:
        break;
    }
    return ZVNotificationName::FormatGroupChanged;
}

// Social groups come from the default format's social table; every other kind reads the shared
// template dictionary.
QList<ZVTargetFormat> FormatTabView::presetsOfGroup(ZVFormatType kind, const QString &group)
{
    const ZVConverterManager &engine = ZVConverterManager::shared();
    if (kind == ZVFormatType::SocialFormat)
        return engine.defaultFormat().social.value(group);
    return engine.formatTemplateDict.value(group);
}

void FormatTabView::configureTables()
{
    m_leftMenuTableView = new FormatLeftMenuTable(groupNotificationName(m_kind), this);
    m_rightMenuTableView = new FormatRightMenuTable(m_kind, this);
    paintBackground(m_leftMenuTableView, "ColorLeftMenuBG");
    paintBackground(m_rightMenuTableView, "ColorTableCellBG");
    // The group list keeps 170 pixels, and the stretch factor 1 below gives all the remaining
    // width to the presets.
    m_leftMenuTableView->setFixedWidth(170);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_leftMenuTableView);
    row->addWidget(m_rightMenuTableView, 1);

    QStringList groups;
    switch (m_kind) {
    case ZVFormatType::VideoFormat:
        groups = m_convertManager.videoFormatGroupList;
        break;
    case ZVFormatType::AudioFormat:
        groups = m_convertManager.audioFormatGroupList;
        break;
    case ZVFormatType::DeviceFormat:
        groups = m_convertManager.deviceFormatGroupList;
        break;
    case ZVFormatType::SocialFormat:
        groups = m_convertManager.socialFormatGroupList;
        break;
    }
    m_leftMenuTableView->setGroups(groups);

    // Every notification posted anywhere reaches this slot, which filters by name, so tabs of one
    // kind in different pickers all follow the same group choice.
    connect(&ZVNotificationCenter::defaultCenter(),
            &ZVNotificationCenter::posted,
            this,
            &FormatTabView::formatGroupChangedWithNotification);
}

void FormatTabView::formatGroupChangedWithNotification(const QString &name, const QVariant &object)
{
    // A notification of another kind, or one whose object is not a string, is ignored.
    if (name != groupNotificationName(m_kind) || object.typeId() != QMetaType::QString)
        return;
    // Recording the group lets showPresetsOfSelectedGroup skip the reload when the list already
    // shows it.
    m_shownGroup = object.toString();
    m_rightMenuTableView->setDataList(presetsOfGroup(m_kind, m_shownGroup));
}

void FormatTabView::showPresetsOfSelectedGroup()
{
    const QList<QListWidgetItem *> selected = m_leftMenuTableView->selectedItems();
    if (selected.isEmpty()) {
        selectFirstGroupAndPreset();
        return;
    }
    // The row is checked against groups(), the list the name is read from, so an item beyond that
    // list does nothing.
    const int row = m_leftMenuTableView->row(selected.first());
    if (row < 0 || row >= m_leftMenuTableView->groups().size())
        return;
    const QString group = m_leftMenuTableView->groups().at(row);
    // Skipping the group already shown leaves the preset list untouched.
    if (group == m_shownGroup)
        return;
    m_shownGroup = group;
    m_rightMenuTableView->setDataList(presetsOfGroup(m_kind, group));
}

void FormatTabView::selectFirstGroupAndPreset()
{
    // With no groups there is nothing to select, and the preset list is left as it is.
    if (m_leftMenuTableView->count() == 0)
        return;
    const QList<QListWidgetItem *> before = m_leftMenuTableView->selectedItems();
    // This is checked before the call because reselecting the row that is already the only
    // selection changes nothing, so no change is reported. The group is then posted explicitly
    // below so that the presets are reloaded.
    const bool alreadyFirst = before.size() == 1 && m_leftMenuTableView->row(before.first()) == 0;
    m_leftMenuTableView->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (alreadyFirst)
        m_leftMenuTableView->postGroupChanged(0);
    m_leftMenuTableView->scrollToTop();
    // Runs after the presets of row 0 were loaded, and is skipped when the list is empty or row 0
    // is already current.
    if (m_rightMenuTableView->count() > 0 && m_rightMenuTableView->currentRow() != 0)
        m_rightMenuTableView->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void FormatTabView::reportSelection()
{
    // selectedPreset may be empty, and that is reported too, so the picker replaces any earlier
    // choice with none.
    if (m_selectFormatDelegate)
        m_selectFormatDelegate->didSelectFormat(m_rightMenuTableView->selectedPreset());
}

void FormatTabView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tab in view is the one whose selection the picker confirms.
    reportSelection();
}
