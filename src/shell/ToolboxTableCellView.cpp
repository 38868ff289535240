/*
 * Shows one promoted application as a row: a 64-pixel image, a title and a wrapping description
 * between stretches, and a fixed-size accent button whose click runs openPromotedApp.
 * setPromoteContent fills the widgets and also keeps the entry that the button acts on, so a row
 * opens nothing until it has one. The description's colour and the card behind the row come from
 * named colours, and the colour is applied again whenever the palette changes.
 */
#include "shell/ToolboxTableCellView.h"

#include "kit/ActionBarButton.h"
#include "kit/ToolboxView.h"
#include "model/ComUtil.h"
#include "platform/NamedColors.h"
#include "shell/PromoteUtil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kImageSide = 64;
// The layout's side margins are twice this (24) while the card is inset by 12, so the content sits
// 12 pixels inside the card's edge.
constexpr int kMargin = 12;
} // namespace

ToolboxTableCellView::ToolboxTableCellView(QWidget *parent)
    : QWidget(parent)
    , m_clickBtn(new ActionBarButton(ActionBarButton::Style::Accent, QString(), this))
    , m_imgView(new QLabel(this))
    , m_titleLabel(new QLabel(this))
    , m_descriptionLabel(new QLabel(this))
{
    m_imgView->setFixedSize(kImageSide, kImageSide);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSizeF(15);
    titleFont.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(titleFont);
    m_descriptionLabel->setWordWrap(true);
    applyDescriptionColor();
    // Plain text stops a title or description that contains angle brackets from being read as rich
    // text.
    for (QLabel *label : {m_titleLabel, m_descriptionLabel})
        label->setTextFormat(Qt::PlainText);
    m_clickBtn->setText(qtTrId("Toolbox.Open"));
    m_clickBtn->setFixedSize(110, 34);
    connect(m_clickBtn, &FlatButton::clicked, this, &ToolboxTableCellView::clickBtnAction);

    auto *texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_descriptionLabel);
    texts->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2 * kMargin, kMargin, 2 * kMargin, kMargin);
    layout->setSpacing(16);
    layout->addWidget(m_imgView);
    layout->addLayout(texts, 1);
    layout->addWidget(m_clickBtn);
}

void ToolboxTableCellView::setPromoteContent(const std::optional<PromoteContent> &content)
{
    m_promoteContent = content;
    // An empty optional clears the image and both texts, and openPromotedApp then has nothing to
    // act on.
    m_imgView->setPixmap(content ? content->image : QPixmap());
    m_titleLabel->setText(content ? content->title : QString());
    m_descriptionLabel->setText(content ? content->description : QString());
}

void ToolboxTableCellView::clickBtnAction()
{
    openPromotedApp();
}

void ToolboxTableCellView::openPromotedApp()
{
    if (!m_promoteContent)
        return;
    // An installed copy is tried first. The store is tried only when no installed copy is found,
    // and the event is recorded only when the store page actually opened.
    if (const std::optional<QString> installed
        = PromoteUtil::installedAppURL(m_promoteContent->bundleID)) {
        PromoteUtil::openApplication(*installed, m_promoteContent->title, messageHost());
        return;
    }
    if (PromoteUtil::openStorePage(m_promoteContent->url, messageHost()))
        ComUtil::trackEvent(QStringLiteral("ToolBox_OpenStore"));
}

QWidget *ToolboxTableCellView::messageHost()
{
    // The page that holds the row; a row on its own speaks for itself.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *page = qobject_cast<ToolboxView *>(ancestor))
            return page;
    }
    return this;
}

void ToolboxTableCellView::applyDescriptionColor()
{
    // Quieter than the title, yet readable on the card.
    QPalette quiet = m_descriptionLabel->palette();
    // Falls back to this widget's own text colour when the named colour is not found.
    quiet.setColor(QPalette::WindowText,
                   NamedColors::color(QStringLiteral("ColorSecondaryText"))
                           .value_or(palette().color(QPalette::WindowText)));
    m_descriptionLabel->setPalette(quiet);
}

void ToolboxTableCellView::changeEvent(QEvent *event)
{
    // The base handler runs first, so the new palette is already in place when the colour is
    // worked out again.
    QWidget::changeEvent(event);
    // The light and dark colours follow the application's palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyDescriptionColor();
}

void ToolboxTableCellView::paintEvent(QPaintEvent *)
{
    // A card inside the row's margins.
    const std::optional<QColor> color = NamedColors::color(QStringLiteral("ColorTableCellBG"));
    // Without the named colour nothing is drawn, and the parent's background shows through.
    if (!color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The card is inset 12 at the sides and 6 at the top and bottom. In a 120-pixel row it spans y
    // 6 to 114, which leaves 12 pixels between neighbouring cards.
    card.addRoundedRect(
            QRectF(rect()).adjusted(kMargin, kMargin / 2.0, -kMargin, -kMargin / 2.0), 6, 6);
    painter.fillPath(card, *color);
}
