/*
 * Lays out the header bar: the title at the left, a stretch, then Add Folder and the accent Add
 * File button at the right edge, with the button texts set through localisation keys.
 */
#include "shell/MainHeaderActionView.h"

#include "kit/LocKey.h"
#include "kit/ActionBarButton.h"

#include <QHBoxLayout>
#include <QLabel>

MainHeaderActionView::MainHeaderActionView(QWidget *parent)
    : BackgroundNSView(parent)
    , m_titleLabel(new QLabel(this))
    , m_addFileBtn(
              new ActionBarButton(ActionBarButton::Style::Accent, QStringLiteral("add_file"), this))
    , m_addFolderBtn(new ActionBarButton(
              ActionBarButton::Style::Plain, QStringLiteral("add_folder"), this))
{
    setFixedHeight(kHeight);
    styleTitle(m_titleLabel);
    LocKey::set(m_addFileBtn, QStringLiteral("MainUI.Action.AddFile"));
    LocKey::set(m_addFolderBtn, QStringLiteral("MainUI.Action.AddFolder"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(m_titleLabel);
    row->addStretch(1);
    // Add Folder is placed first, so the accent Add File button ends up at the far right.
    row->addWidget(m_addFolderBtn);
    row->addWidget(m_addFileBtn);
}

// Only the pixel size and weight of the label's current font are changed, so the family and other
// traits stay. Plain text keeps a title from being read as markup.
void MainHeaderActionView::styleTitle(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    QFont titleFont = label->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    label->setFont(titleFont);
}
