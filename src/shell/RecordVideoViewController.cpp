/*
 * Lays out a centred promotion page for the companion screen recorder: icon, title, wrapped
 * description and one accent button. The button launches the recorder if its desktop entry is
 * found. Otherwise it opens the store page built from service settings and tracks an event only
 * when that page was handed on.
 */
#include "shell/RecordVideoViewController.h"

#include "kit/ActionBarButton.h"
#include "kit/NamedImage.h"
#include "kit/WrappingLabel.h"
#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "shell/PromoteUtil.h"
#include "shell/ZVPromoteManager.h"

#include <QLabel>
#include <QVBoxLayout>

RecordVideoViewController::RecordVideoViewController(QWidget *parent)
    : ToolboxView(parent)
    , m_downloadBtn(new ActionBarButton(ActionBarButton::Style::Accent, QString(), this))
{
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("recorderIcon"));
    icon->setPixmap(NamedImage::pixmap(QStringLiteral("promote_recorder"), QSize(96, 96)));

    auto *title = new QLabel(qtTrId("Promote.Title.Recorder"), this);
    title->setObjectName(QStringLiteral("recorderTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(20);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto *description = new WrappingLabel(qtTrId("RecordVideo.Description"), this);
    description->setObjectName(QStringLiteral("recorderDescription"));
    // The width cap makes the description wrap instead of widening the page.
    description->setMaximumWidth(520);
    for (QLabel *label : std::initializer_list<QLabel *>{title, description}) {
        // Plain text keeps translated strings from being read as rich-text markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }

    // The page's one action, in the accent colour of the action bars' main buttons.
    m_downloadBtn->setText(qtTrId("RecordVideo.Download"));
    m_downloadBtn->setObjectName(QStringLiteral("downloadBtn"));
    m_downloadBtn->setFixedSize(220, 40);
    connect(m_downloadBtn,
            &FlatButton::clicked,
            this,
            &RecordVideoViewController::clickDownloadAction);

    auto *layout = new QVBoxLayout(this);
    // Stretch factors of 2 above and 3 below set the content a little above the middle. For
    // example, 100 spare pixels split 40 above and 60 below.
    layout->addStretch(2);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(m_downloadBtn, 0, Qt::AlignHCenter);
    layout->addStretch(3);
}

QString RecordVideoViewController::recorderStoreLink()
{
    return ZVPromoteManager::storeLink(ServiceSettings::recorderStoreId(),
                                       QStringLiteral("converter"));
}

void RecordVideoViewController::clickDownloadAction()
{
    openRecorderApp();
}

void RecordVideoViewController::openRecorderApp()
{
    if (const std::optional<QString> installed
        = PromoteUtil::installedAppURL({ServiceSettings::recorderEntryId()})) {
        // The recorder's translated title names it in the failure message.
        PromoteUtil::openApplication(*installed, qtTrId("Promote.Title.Recorder"), this);
        return;
    }
    // The event is tracked only when the link passed the https check and was handed on for
    // opening.
    if (PromoteUtil::openStorePage(recorderStoreLink(), this))
        ComUtil::trackEvent(QStringLiteral("Recommend_Recorder"));
}
