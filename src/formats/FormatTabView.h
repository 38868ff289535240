#pragma once

#include "formats/SelectFomatDelegate.h"
#include "model/ZVTargetFormat.h"

#include <QWidget>

class FormatLeftMenuTable;
class FormatRightMenuTable;
class ZVConverterManager;

// One tab of the format picker: the group list on the left, the presets of the chosen group on
// the right. Every tab of one kind follows that kind's group notification, from any picker.
class FormatTabView : public QWidget
{
    Q_OBJECT
public:
    FormatTabView(ZVFormatType kind, QWidget *parent = nullptr);
    ~FormatTabView() override;

    ZVFormatType kind() const { return m_kind; }
    FormatLeftMenuTable *leftMenuTableView() const { return m_leftMenuTableView; }
    FormatRightMenuTable *rightMenuTableView() const { return m_rightMenuTableView; }
    SelectFomatDelegate *selectFormatDelegate() const { return m_selectFormatDelegate; }
    void setSelectFormatDelegate(SelectFomatDelegate *delegate)
    {
        m_selectFormatDelegate = delegate;
    }

    static QString groupNotificationName(ZVFormatType kind);
    // The presets of a group in the catalogue part this kind of tab reads; empty when unknown.
    static QList<ZVTargetFormat> presetsOfGroup(ZVFormatType kind, const QString &group);

    // Selects the first group and its first preset and scrolls the groups to the top. The presets
    // are reloaded even when the first group was selected already, so that they always belong
    // to the group shown.
    void selectFirstGroupAndPreset();
    // Makes the preset list show the presets of the group the group list highlights: another
    // picker's group choice reloads every tab of its kind. A tab that highlights no group starts
    // from the first one.
    void showPresetsOfSelectedGroup();
    // Hands the preset under the selection (or none) to the picker.
    void reportSelection();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void configureTables();
    void formatGroupChangedWithNotification(const QString &name, const QVariant &object);

    ZVFormatType m_kind;
    FormatLeftMenuTable *m_leftMenuTableView = nullptr;
    FormatRightMenuTable *m_rightMenuTableView = nullptr;
    ZVConverterManager &m_convertManager;
    SelectFomatDelegate *m_selectFormatDelegate = nullptr;
    // The group whose presets the preset list holds.
    QString m_shownGroup;
};
