#include "shell/MainFooterActionView.h"

#include "kit/ActionBarButton.h"
#include "kit/FocusRing.h"
#include "kit/LocKey.h"
#include "kit/NamedImage.h"
#include "platform/NamedColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
const QSize kBoxImageSize(20, 20);
// Room around the box for the focus ring, which the button draws along its edge.
constexpr int kRingRoom = int(FocusRing::kWidth);

// The box with the ring's room around it: an image-only button draws its image at its corner.
QPixmap boxImage(const QString &name)
{
    const QPixmap box = NamedImage::pixmap(name, kBoxImageSize);
    const qreal ratio = box.devicePixelRatio();
    QPixmap padded((QSizeF(kBoxImageSize + QSize(2 * kRingRoom, 2 * kRingRoom)) * ratio).toSize());
    padded.setDevicePixelRatio(ratio);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawPixmap(QPoint(kRingRoom, kRingRoom), box);
    return padded;
}
} // namespace

MainFooterActionView::MainFooterActionView(QWidget *parent)
    : BackgroundNSView(parent)
    , m_selectAllBtn(new FlatButton(this))
    , m_selectLabel(new QLabel(this))
    , m_cancelAllBtn(new ActionBarButton(ActionBarButton::Style::Plain, QString(), this))
    , m_modifyAllBtn(new ActionBarButton(ActionBarButton::Style::Plain, QString(), this))
    , m_deleteAllBtn(new ActionBarButton(ActionBarButton::Style::Plain, QString(), this))
    , m_startAllBtn(new ActionBarButton(ActionBarButton::Style::Accent, QString(), this))
{
    setFixedHeight(kHeight);

    // The box is a toggle: each click flips it, and the main screen then sets the look that
    // matches the selection.
    m_selectAllBtn->setMomentary(false);
    m_selectAllBtn->setImagePosition(FlatButton::ImagePosition::ImageOnly);
    m_selectAllBtn->setBorderWidth(0);
    m_selectAllBtn->setButtonColor(Qt::transparent);
    m_selectAllBtn->setActiveButtonColor(Qt::transparent);
    applySelectAllColors();
    m_selectAllBtn->setFixedSize(kBoxImageSize + QSize(2 * kRingRoom, 2 * kRingRoom));
    m_selectAllBtn->setCursor(Qt::PointingHandCursor);
    m_selectAllBtn->setImage(boxImage(QStringLiteral("checkbox")));
    setSelectAllState(false, QStringLiteral("checkbox_checked"));
    m_selectLabel->setTextFormat(Qt::PlainText);
    QFont labelFont = m_selectLabel->font();
    labelFont.setPixelSize(13);
    m_selectLabel->setFont(labelFont);

    LocKey::set(m_cancelAllBtn, QStringLiteral("MainUI.Action.CancelAll"));
    LocKey::set(m_deleteAllBtn, QStringLiteral("MainUI.Action.DeleteAll"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(m_selectAllBtn);
    row->addWidget(m_selectLabel);
    row->addStretch(1);
    row->addWidget(m_cancelAllBtn);
    row->addWidget(m_modifyAllBtn);
    row->addWidget(m_deleteAllBtn);
    row->addWidget(m_startAllBtn);
}

void MainFooterActionView::applySelectAllColors()
{
    // The empty box has the border of the rows' boxes, which stands out from the bar.
    m_selectAllBtn->setIconColor(NamedColors::color(QStringLiteral("ColorControlBorder"))
                                         .value_or(palette().color(QPalette::WindowText)));
    m_selectAllBtn->setActiveIconColor(
            NamedColors::color(QStringLiteral("ColorSelected")).value_or(QColor(0x3A, 0x7C, 0xA5)));
}

void MainFooterActionView::changeEvent(QEvent *event)
{
    BackgroundNSView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applySelectAllColors();
}

void MainFooterActionView::setStartAndCancelShown(bool startShown, bool cancelShown)
{
    const QWidget *focused = window()->focusWidget();
    // Shown before the other hides, so that the focus is not passed on along the window.
    if (startShown)
        m_startAllBtn->show();
    if (cancelShown)
        m_cancelAllBtn->show();
    if (focused == m_startAllBtn && !startShown && cancelShown)
        m_cancelAllBtn->setFocus(Qt::OtherFocusReason);
    else if (focused == m_cancelAllBtn && !cancelShown && startShown)
        m_startAllBtn->setFocus(Qt::OtherFocusReason);
    m_startAllBtn->setVisible(startShown);
    m_cancelAllBtn->setVisible(cancelShown);
}

void MainFooterActionView::setSelectAllState(bool on, const QString &alternateImageName)
{
    if (alternateImageName != m_selectAllImageName) {
        m_selectAllImageName = alternateImageName;
        m_selectAllBtn->setAlternateImage(boxImage(alternateImageName));
    }
    m_selectAllBtn->setOn(on);
}
