#include "shell/MainFooterActionView.h"

#include "kit/LocKey.h"
#include "platform/NamedColors.h"
#include "kit/ActionBarButton.h"
#include "kit/NamedImage.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QSize kBoxImageSize(20, 20);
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
    m_selectAllBtn->setIconColor(palette().color(QPalette::Mid));
    m_selectAllBtn->setActiveIconColor(
            NamedColors::color(QStringLiteral("ColorSelected")).value_or(QColor(0x3A, 0x7C, 0xA5)));
    m_selectAllBtn->setFixedSize(kBoxImageSize + QSize(4, 4));
    m_selectAllBtn->setCursor(Qt::PointingHandCursor);
    m_selectAllBtn->setImage(NamedImage::pixmap(QStringLiteral("checkbox"), kBoxImageSize));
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

void MainFooterActionView::setSelectAllState(bool on, const QString &alternateImageName)
{
    if (alternateImageName != m_selectAllImageName) {
        m_selectAllImageName = alternateImageName;
        m_selectAllBtn->setAlternateImage(NamedImage::pixmap(alternateImageName, kBoxImageSize));
    }
    m_selectAllBtn->setOn(on);
}
