/*
 * A white rounded prompt with a centred message and two buttons, each recording a Rating_Action
 * event first. Feedback marks the rating as liked, closes the prompt's window and starts a
 * feedback mail. Rating closes the window, asks for a store review, then marks the rating as
 * liked.
 */
#include "shell/ZVRatingVC.h"

#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
const QString kRatingAction = QStringLiteral("Rating_Action");
const QString kAction = QStringLiteral("action");
} // namespace

ZVRatingVC::ZVRatingVC(QWidget *parent)
    : QWidget(parent)
    , m_feedbackBtn(new FlatButton(qtTrId("Rating.Feedback"), this))
    , m_ratingBtn(new FlatButton(qtTrId("Rating.Like"), this))
{
    auto *message = new QLabel(qtTrId("Rating.Message"), this);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    // Dark text on the prompt's own white, whatever the appearance.
    QPalette palette = message->palette();
    // Black text is forced because paintEvent always fills white, and the theme's text colour
    // could be light.
    palette.setColor(QPalette::WindowText, Qt::black);
    message->setPalette(palette);

    m_feedbackBtn->setObjectName(QStringLiteral("feedbackBtn"));
    m_ratingBtn->setObjectName(QStringLiteral("ratingBtn"));
    for (FlatButton *button : {m_feedbackBtn, m_ratingBtn})
        button->setFixedHeight(32);
    connect(m_feedbackBtn, &FlatButton::clicked, this, &ZVRatingVC::feedback);
    connect(m_ratingBtn, &FlatButton::clicked, this, &ZVRatingVC::rating);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_feedbackBtn);
    buttons->addWidget(m_ratingBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(message);
    layout->addSpacing(12);
    layout->addLayout(buttons);
}

void ZVRatingVC::feedback()
{
    ComUtil::trackEvent(kRatingAction, {{kAction, QStringLiteral("ratingFeedback")}});
    // Here the flag is set before the window closes; in rating it is set only after the review
    // request.
    ZVSettings::setRatingWithLike(true);
    closePromptWindow();
    ComUtil::sendFeedbackMail();
}

void ZVRatingVC::rating()
{
    ComUtil::trackEvent(kRatingAction, {{kAction, QStringLiteral("ratingLike")}});
    closePromptWindow();
    ComUtil::requestAppReview();
    ZVSettings::setRatingWithLike(true);
}

void ZVRatingVC::closePromptWindow()
{
    // Only a window that holds the prompt: never a window it was merely placed in.
    QWidget *window = this->window();
    // window() is this only when the prompt is top-level. Otherwise only a QDialog host is closed,
    // and any ordinary window the prompt is embedded in stays open.
    if (window == this || qobject_cast<QDialog *>(window))
        window->close();
}

void ZVRatingVC::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    // Fills the whole widget with a white rectangle whose corners have a 4-pixel radius.
    background.addRoundedRect(QRectF(rect()), 4, 4);
    painter.setClipPath(background);
    painter.fillPath(background, Qt::white);
}
