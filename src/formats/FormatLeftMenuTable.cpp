/*
 * Turns a click on a group name into a post on the notification center, sent under the name given
 * at construction and carrying the group's name. setGroups refills the rows with signals blocked,
 * so reloading announces nothing. postGroupChanged can also announce a row directly, without a
 * click.
 */
#include "formats/FormatLeftMenuTable.h"

#include "formats/FormatRowDelegate.h"
#include "model/ZVNotifications.h"

FormatLeftMenuTable::FormatLeftMenuTable(const QString &groupNotificationName, QWidget *parent)
    : QListWidget(parent)
    , m_notificationName(groupNotificationName)
{
    FormatRowDelegate::install(this, QStringLiteral("ColorButton"));
    setUniformItemSizes(true);
    connect(this,
            &QListWidget::itemSelectionChanged,
            this,
            &FormatLeftMenuTable::selectionDidChange);
}

void FormatLeftMenuTable::setGroups(const QStringList &groups)
{
    // Blocking signals keeps clear and addItems from posting a group.
    const QSignalBlocker quiet(this);
    m_groups = groups;
    clear();
    addItems(groups);
}

void FormatLeftMenuTable::selectionDidChange()
{
    // A click that leaves no group selected announces nothing; the presets stay.
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    postGroupChanged(row(selected.first()));
}

void FormatLeftMenuTable::postGroupChanged(int row) const
{
    // An out-of-range row, including -1, posts nothing.
    if (row < 0 || row >= m_groups.size())
        return;
    ZVNotificationCenter::defaultCenter().post(m_notificationName, QVariant(m_groups.at(row)));
}
