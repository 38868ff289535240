#pragma once

#include "kit/BackgroundNSView.h"

class FlatButton;
class QLabel;

// The bar below a page: the select-all box and its counter on the left, the bulk actions on the
// right (Cancel All, Modify All, Delete All, Start All).
class MainFooterActionView : public BackgroundNSView
{
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit MainFooterActionView(QWidget *parent = nullptr);

    FlatButton *selectAllBtn() const { return m_selectAllBtn; }
    QLabel *selectLabel() const { return m_selectLabel; }
    FlatButton *cancelAllBtn() const { return m_cancelAllBtn; }
    FlatButton *modifyAllBtn() const { return m_modifyAllBtn; }
    FlatButton *deleteAllBtn() const { return m_deleteAllBtn; }
    FlatButton *startAllBtn() const { return m_startAllBtn; }

    // Shows Start All, Cancel All, both or neither. When one takes the other's place, the focus
    // the leaving one had goes to the one that came.
    void setStartAndCancelShown(bool startShown, bool cancelShown);

    // The box's state and the image it shows while on: "checkbox_checked" for a full selection,
    // "checkbox_checked_part" for a partial one.
    void setSelectAllState(bool on, const QString &alternateImageName);
    QString selectAllImageName() const { return m_selectAllImageName; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // The box's colours in the current light or dark look.
    void applySelectAllColors();

    FlatButton *m_selectAllBtn;
    QLabel *m_selectLabel;
    FlatButton *m_cancelAllBtn;
    FlatButton *m_modifyAllBtn;
    FlatButton *m_deleteAllBtn;
    FlatButton *m_startAllBtn;
    QString m_selectAllImageName;
};
