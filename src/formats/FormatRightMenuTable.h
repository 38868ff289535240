#pragma once

#include "formats/SelectFomatDelegate.h"
#include "model/ZVTargetFormat.h"

#include <QList>
#include <QListWidget>

// A picker tab's preset list: the presets of the group shown. The preset under the selection goes
// to the picker whenever the selection changes.
class FormatRightMenuTable : public QListWidget
{
    Q_OBJECT
public:
    explicit FormatRightMenuTable(ZVFormatType kind, QWidget *parent = nullptr);

    QList<ZVTargetFormat> dataList() const { return m_dataList; }
    // Replaces the presets and selects the first one.
    void setDataList(const QList<ZVTargetFormat> &presets);
    SelectFomatDelegate *selectFormatDelegate() const { return m_selectFormatDelegate; }
    void setSelectFormatDelegate(SelectFomatDelegate *delegate)
    {
        m_selectFormatDelegate = delegate;
    }

    // The preset under the selection, none when no row is selected.
    std::optional<ZVTargetFormat> selectedPreset() const;
    // The first line and the detail texts of a preset's row in a tab of the given kind.
    static QString nameText(ZVFormatType kind, const ZVTargetFormat &preset);
    static QStringList detailTexts(ZVFormatType kind, const ZVTargetFormat &preset);

private:
    void selectionDidChange();

    ZVFormatType m_kind;
    QList<ZVTargetFormat> m_dataList;
    SelectFomatDelegate *m_selectFormatDelegate = nullptr;
};
