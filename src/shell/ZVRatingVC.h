#pragma once

#include <QWidget>

class FlatButton;

// A small prompt that asks for feedback by mail or for a rating in the store.
class ZVRatingVC : public QWidget
{
    Q_OBJECT
public:
    explicit ZVRatingVC(QWidget *parent = nullptr);

    FlatButton *feedbackBtn() const { return m_feedbackBtn; }
    FlatButton *ratingBtn() const { return m_ratingBtn; }

    void feedback();
    void rating();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void closePromptWindow();

    FlatButton *m_feedbackBtn;
    FlatButton *m_ratingBtn;
};
