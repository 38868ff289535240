#pragma once

#include <QComboBox>

// A pop-up button as the rows and editors use it. Its choice changes only through the opened
// list or the keyboard: the wheel over a closed button goes on to the views around it, so that
// scrolling a list never steps through a row's settings. A title wider than the button is cut at
// the end with an ellipsis, and the tool tip then shows it whole.
class PopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit PopUpButton(QWidget *parent = nullptr);

    // The current title as it is painted: whole when it fits, else cut with an ellipsis.
    QString shownTitle() const;
    // The tool tip shown on hovering: the whole title when it is cut, else the button's own.
    QString effectiveToolTip() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int titleWidth() const;
};
