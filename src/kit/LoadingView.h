#pragma once

#include <QWidget>

// Laid over a screen while files load: it covers its parent and takes every click on its area,
// so nothing underneath reacts until it is hidden.
class LoadingView : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingView(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
