/*
 * Builds one left-menu row from an icon label and a plain-text title label laid out side by side,
 * and recolours both together. The constructor, setSelected and changeEvent all end in
 * applyColors, the one place that picks the colour, so the icon's tint and the title's text are
 * set to the same colour in one step.
 */
#include "shell/LeftMenuCellView.h"

#include "kit/NamedImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kIconSide = 20;
} // namespace

LeftMenuCellView::LeftMenuCellView(const QString &title, const QString &imageName, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_menuTitle(new QLabel(title, this))
    , m_imageName(imageName)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon label is fixed at the same 20 by 20 size that applyColors renders the tinted pixmap
    // at, so the pixmap is never scaled.
    m_icon->setFixedSize(kIconSide, kIconSide);
    m_menuTitle->setTextFormat(Qt::PlainText);
    // Inside the menu's item view a label would take the view's text role; keep the window's.
    m_menuTitle->setForegroundRole(QPalette::WindowText);
    QFont font = m_menuTitle->font();
    font.setPixelSize(14);
    m_menuTitle->setFont(font);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addWidget(m_menuTitle, 1);
    applyColors();
}

void LeftMenuCellView::setSelected(bool selected)
{
    // markSelectedCell calls this for every row on each selection change; an unchanged row skips
    // re-rendering its icon.
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyColors();
}

void LeftMenuCellView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A light or dark switch and a change of the enabled state both change the palette colour read
    // in applyColors, so the pixmap and the label's colour are rebuilt.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        applyColors();
}

void LeftMenuCellView::applyColors()
{
    // White on the selection gradient, the ordinary text colour on the menu background.
    const QColor color
            = m_selected ? QColor(Qt::white)
                         : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::WindowText);
    // Only the title label's palette is changed; this widget's palette stays as it is, because
    // applyColors reads the unselected colour from it.
    QPalette labelPalette = m_menuTitle->palette();
    labelPalette.setColor(QPalette::WindowText, color);
    m_menuTitle->setPalette(labelPalette);
    m_icon->setPixmap(NamedImage::tinted(m_imageName, QSize(kIconSide, kIconSide), color));
}
