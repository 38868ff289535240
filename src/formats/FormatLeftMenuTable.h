#pragma once

#include <QListWidget>

// A picker tab's group list: the tab's group names as the catalogue spells them. Choosing a group
// announces it by the tab's group notification, which every tab of the same kind follows.
class FormatLeftMenuTable : public QListWidget
{
    Q_OBJECT
public:
    FormatLeftMenuTable(const QString &groupNotificationName, QWidget *parent = nullptr);

    void setGroups(const QStringList &groups);
    QStringList groups() const { return m_groups; }
    // Announces the group at the row, whether or not the selection changed.
    void postGroupChanged(int row) const;

private:
    void selectionDidChange();

    QString m_notificationName;
    QStringList m_groups;
};
