#pragma once

#include "shell/PromoteContent.h"

#include <QWidget>

#include <optional>

class FlatButton;
class QLabel;

// One row of the toolbox: the application's image, title and description, and the button that
// starts it or opens its store page.
class ToolboxTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit ToolboxTableCellView(QWidget *parent = nullptr);

    FlatButton *clickBtn() const { return m_clickBtn; }
    QLabel *imgView() const { return m_imgView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }

    const std::optional<PromoteContent> &promoteContent() const { return m_promoteContent; }
    // Shows the entry's image and texts.
    void setPromoteContent(const std::optional<PromoteContent> &content);

    void clickBtnAction();
    // Starts the installed application, or opens its store page and records that.
    void openPromotedApp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where a failed opening is told: the page that holds the row.
    QWidget *messageHost();
    void applyDescriptionColor();

    FlatButton *m_clickBtn;
    QLabel *m_imgView;
    QLabel *m_titleLabel;
    QLabel *m_descriptionLabel;
    std::optional<PromoteContent> m_promoteContent;
};
