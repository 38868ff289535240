#pragma once

#include <QWidget>

class QLabel;

// One row of the left menu: the page's icon and title. It takes no mouse events, so a click goes
// to the menu below it; the menu paints the selection and tells the cell to draw on it.
class LeftMenuCellView : public QWidget
{
    Q_OBJECT
public:
    LeftMenuCellView(const QString &title, const QString &imageName, QWidget *parent = nullptr);

    QLabel *menuTitle() const { return m_menuTitle; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QLabel *m_icon;
    QLabel *m_menuTitle;
    QString m_imageName;
    bool m_selected = false;
};
