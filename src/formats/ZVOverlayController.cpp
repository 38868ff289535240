#include "formats/ZVOverlayController.h"

#include "engine/ZVConverterManager.h"
#include "kit/ActionBarButton.h"
#include "kit/BackgroundNSView.h"
#include "kit/TabStops.h"
#include "model/ZVNotifications.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The control Tab moves to from the one given, among the overlay's controls only; none when it
// has none.
QWidget *nextStop(QWidget *overlay, QWidget *from, bool next)
{
    const auto step = [next](QWidget *w) {
        return next ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    for (QWidget *w = step(from); w && w != from; w = step(w)) {
        if (overlay->isAncestorOf(w) && TabStops::isTabStop(w, overlay))
            return w;
    }
    return nullptr;
}

// The overlay's own widget. While it is shown, Tab and Shift+Tab go round its controls only, and
// the keys and clicks its controls leave end here instead of reaching what it covers.
class OverlayView : public QWidget
{
public:
    OverlayView() { setAttribute(Qt::WA_NoMousePropagation); }

protected:
    bool focusNextPrevChild(bool next) override
    {
        // Hiding the overlay moves the focus on through the window.
        if (!isVisible())
            return QWidget::focusNextPrevChild(next);
        QWidget *from = QApplication::focusWidget();
        if (from != this && !isAncestorOf(from))
            from = this;
        if (QWidget *to = nextStop(this, from, next))
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }
};

} // namespace

ZVOverlayController::ZVOverlayController(QObject *parent)
    : QObject(parent)
{}

ZVOverlayController::~ZVOverlayController()
{
    // The view's controls call back into this controller, so the view goes with it, shown or not.
    delete m_view;
}

QWidget *ZVOverlayController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

void ZVOverlayController::loadView()
{
    m_view = new OverlayView;
    m_view->installEventFilter(this);
    m_view->setAutoFillBackground(true);
    QPalette dim = m_view->palette();
    dim.setColor(QPalette::Window, QColor(0, 0, 0, 110));
    m_view->setPalette(dim);

    auto *outer = new QVBoxLayout(m_view);
    outer->setContentsMargins(24, 24, 24, 24);
    m_centerView = new BackgroundNSView;
    m_centerView->setCornerRadius(6);
    m_centerView->setObjectName(QStringLiteral("centerView"));
    outer->addWidget(m_centerView, 0, Qt::AlignCenter);

    auto *panel = new QVBoxLayout(m_centerView);
    panel->setContentsMargins(20, 20, 20, 16);
    panel->setSpacing(10);
    buildContent(panel);
    viewDidLoad();
}

void ZVOverlayController::makeButtonRow(QBoxLayout *panel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Cancel in the text colour: it works as well as Confirm and must not read as disabled.
    m_cancelButton = new ActionBarButton(ActionBarButton::Style::Plain, QString());
    m_cancelButton->setText(qtTrId("FormatEditor.Button.Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_confirmButton = new ActionBarButton(ActionBarButton::Style::Accent, QString());
    m_confirmButton->setText(qtTrId("FormatEditor.Button.Confirm"));
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    for (FlatButton *button : {m_cancelButton.data(), m_confirmButton.data()}) {
        button->setImagePosition(FlatButton::ImagePosition::NoImage);
        button->setMinimumSize(96, 30);
        row->addWidget(button);
    }
    panel->addSpacing(6);
    panel->addLayout(row);
}

void ZVOverlayController::showIn(QWidget *host)
{
    if (!host)
        return;
    QWidget *overlay = view();
    viewWillAppear();
    if (m_host && m_host != host)
        m_host->removeEventFilter(this);
    // The control that opened the overlay takes the focus back when it closes. The window's own
    // record is asked: the opener's pop-up menu may still hold the application's focus.
    if (QWidget *opener = host->window()->focusWidget();
        opener != overlay && !overlay->isAncestorOf(opener))
        m_opener = opener;
    m_host = host;
    overlay->setParent(host);
    overlay->setGeometry(host->rect());
    host->installEventFilter(this);
    overlay->raise();
    overlay->show();
    // Keys go to the overlay, not to the control behind it that had the focus.
    firstFocus()->setFocus(Qt::OtherFocusReason);
    connect(qApp,
            &QApplication::focusChanged,
            this,
            &ZVOverlayController::keepFocusInside,
            Qt::UniqueConnection);
}

bool ZVOverlayController::isShown() const
{
    return m_view && m_view->parentWidget() && !m_view->isHidden();
}

void ZVOverlayController::keepFocusInside(QWidget *old, QWidget *now)
{
    // A control behind that still takes the focus (by a click beside the host or by a program)
    // gives it back, so that the keys stay with the overlay.
    if (!m_host || !m_view || !now || now->window() != m_view->window() || now == m_view
        || m_view->isAncestorOf(now))
        return;
    const bool oldInside = old && m_view->isAncestorOf(old) && TabStops::isTabStop(old, m_view);
    (oldInside ? old : firstFocus())->setFocus(Qt::OtherFocusReason);
}

QWidget *ZVOverlayController::initialFocusWidget() const
{
    return m_view ? nextStop(m_view, m_view, true) : nullptr;
}

QWidget *ZVOverlayController::firstFocus()
{
    QWidget *first = initialFocusWidget();
    return first && m_view->isAncestorOf(first) ? first : m_view.data();
}

void ZVOverlayController::removeFromSuperview()
{
    disconnect(qApp, &QApplication::focusChanged, this, &ZVOverlayController::keepFocusInside);
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = nullptr;
    if (m_view) {
        QWidget *focused = m_view->window()->focusWidget();
        if ((focused == m_view || m_view->isAncestorOf(focused)) && m_opener
            && m_opener->window() == m_view->window() && m_opener->isVisible()
            && m_opener->isEnabled())
            m_opener->setFocus(Qt::OtherFocusReason);
        m_view->hide();
        m_view->setParent(nullptr);
    }
    m_opener = nullptr;
}

bool ZVOverlayController::eventFilter(QObject *watched, QEvent *event)
{
    // Escape cancels and Return confirms, as in the standard dialogs. The keys reach the overlay
    // when the control that has the focus leaves them; an opened pop-up list keeps them.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Escape && m_cancelButton) {
            m_cancelButton->click();
            return true;
        }
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_confirmButton) {
            // As in Preferences, Return in a text field only ends its editing; on a button it
            // presses that button.
            QWidget *focused = m_view->focusWidget();
            if (qobject_cast<QLineEdit *>(focused))
                return false;
            if (auto *button = qobject_cast<QAbstractButton *>(focused);
                button && m_view->isAncestorOf(button)) {
                button->click();
                return true;
            }
            m_confirmButton->click();
            return true;
        }
    }
    // Keeps the overlay pinned to all four edges of its host.
    if (watched == m_host && event->type() == QEvent::Resize && m_view)
        m_view->setGeometry(m_host->rect());
    return QObject::eventFilter(watched, event);
}

void ZVOverlayController::setTask(const QString &taskId, ZVTaskExists exists)
{
    m_taskId = taskId;
    m_taskExists = std::move(exists);
}

void ZVOverlayController::setTask(const QString &taskId, ZVTaskType type)
{
    setTask(taskId, [type](const QString &id) {
        return ZVConverterManager::shared().indexOfTask(type, id).has_value();
    });
}

void ZVOverlayController::announce(const QString &name,
                                   const std::optional<ZVTargetFormat> &format) const
{
    if (m_taskId && m_taskExists && !m_taskExists(*m_taskId))
        return;
    QVariantMap userInfo;
    if (m_targetPage)
        userInfo.insert(ZVNotificationKey::TargetPage, rawValue(*m_targetPage));
    ZVNotificationCenter::defaultCenter().post(
            name, format ? QVariant::fromValue(*format) : QVariant(), userInfo);
}

QLabel *ZVOverlayController::makeTitleLabel()
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    QFont title = label->font();
    title.setPointSizeF(title.pointSizeF() * 15.0 / 13.0);
    title.setWeight(QFont::DemiBold);
    label->setFont(title);
    return label;
}

QString ZVOverlayController::editedNotification(bool audio, bool general)
{
    if (audio)
        return general ? ZVNotificationName::AudioGeneralFormatEdited
                       : ZVNotificationName::AudioFormatEdited;
    return general ? ZVNotificationName::VideoGeneralFormatEdited
                   : ZVNotificationName::VideoFormatEdited;
}
