#pragma once

#include <QCheckBox>

// The check box of a list row. A list that lets its page show through clears its palette, and a
// plain check box inherits that and loses its frame and fill; this one keeps the application's
// opaque colours, so its box shows whether it is ticked or not.
class RowCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit RowCheckBox(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void takeApplicationColors();
};
