#pragma once

#include "kit/ToolboxView.h"

class FlatButton;

// The page that recommends the companion screen recorder: starts it when it is installed,
// otherwise opens its store page.
class RecordVideoViewController : public ToolboxView
{
    Q_OBJECT
public:
    explicit RecordVideoViewController(QWidget *parent = nullptr);

    FlatButton *downloadBtn() const { return m_downloadBtn; }
    // The recorder's store page, with the campaign items of this page.
    static QString recorderStoreLink();

    void clickDownloadAction();
    void openRecorderApp();

private:
    FlatButton *m_downloadBtn;
};
