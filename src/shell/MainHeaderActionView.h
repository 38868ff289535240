#pragma once

#include "kit/BackgroundNSView.h"

class FlatButton;
class QLabel;

// The bar above a page: the page's title on the left, add files and add folder on the right.
class MainHeaderActionView : public BackgroundNSView
{
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    explicit MainHeaderActionView(QWidget *parent = nullptr);

    // The look of a page title, also for pages that show their title without this bar.
    static void styleTitle(QLabel *label);

    QLabel *titleLabel() const { return m_titleLabel; }
    FlatButton *addFileBtn() const { return m_addFileBtn; }
    FlatButton *addFolderBtn() const { return m_addFolderBtn; }

private:
    QLabel *m_titleLabel;
    FlatButton *m_addFileBtn;
    FlatButton *m_addFolderBtn;
};
