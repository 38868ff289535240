/*
 * Builds a HUD as a HUDNSView holding a centred white wrapping label, with this controller made
 * the view's child. showIn reparents the view into the host, watches it through the event filter
 * and fades an opacity effect from 0 to 1. The view's first Show event sets the label's text,
 * places the view and, for an auto-disappearing HUD, starts the timer for fadeOutAndRemove. The
 * free functions queue work on the main thread that creates a HUD or removes a host's direct HUD
 * children.
 */
#include "kit/ZVMessageHUD.h"

#include "kit/HUDNSView.h"
#include "kit/WrappingLabel.h"
#include "platform/Console.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kFadeMs = 500;
// The largest share of the host's width the HUD may take.
constexpr double kMaxWidthShare = 0.6666666666666666;

} // namespace

ZVMessageHUD::ZVMessageHUD(QObject *parent)
    : QObject(parent)
{
    m_mainView = new HUDNSView;
    auto *layout = new QVBoxLayout(m_mainView);
    layout->setContentsMargins(18, 10, 18, 10);
    // Messages may carry file names or server texts: plain text, never markup, and a long name
    // breaks across lines rather than being cut off.
    m_textView = new WrappingLabel(QString(), m_mainView);
    m_textView->setAlignment(Qt::AlignCenter);
    QPalette palette = m_textView->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_textView->setPalette(palette);
    QFont font = m_textView->font();
    font.setPixelSize(13);
    m_textView->setFont(font);
    layout->addWidget(m_textView);
    // The view's first Show event applies the text and starts the removal timer, in eventFilter.
    m_mainView->installEventFilter(this);
    setParent(m_mainView);
    viewDidLoad();
}

HUDNSView *ZVMessageHUD::view() const
{
    return qobject_cast<HUDNSView *>(m_mainView);
}

void ZVMessageHUD::viewDidLoad()
{
    view()->setCornerRadius(6);
}

void ZVMessageHUD::viewWillAppear()
{
    m_textView->setText(m_text);
    placeInHost();
}

void ZVMessageHUD::viewDidAppear()
{
    // The timer belongs to this controller, so it never fires once the view and with it the
    // controller are deleted.
    if (m_autoDisappear)
        QTimer::singleShot(m_disappearTime, this, &ZVMessageHUD::fadeOutAndRemove);
}

void ZVMessageHUD::showIn(QWidget *host)
{
    if (!host || !m_mainView)
        return;
    m_mainView->setParent(host);
    // A resize of the host re-centres the view through eventFilter.
    host->installEventFilter(this);
    m_opacity = new QGraphicsOpacityEffect(m_mainView);
    // Starts fully transparent, so the view never flashes at full opacity before the fade.
    m_opacity->setOpacity(0);
    m_mainView->setGraphicsEffect(m_opacity);
    placeInHost();
    m_mainView->raise();
    m_mainView->show();

    auto *fadeIn = new QPropertyAnimation(m_opacity, "opacity", this);
    fadeIn->setDuration(kFadeMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZVMessageHUD::fadeOutAndRemove()
{
    if (!m_mainView)
        return;
    // A view never given an effect by showIn is removed at once, without a fade.
    if (!m_opacity) {
        removeView(m_mainView);
        return;
    }
    auto *fadeOut = new QPropertyAnimation(m_opacity, "opacity", this);
    fadeOut->setDuration(kFadeMs);
    // With no start value the fade begins at the current opacity, say 0.4 halfway through the
    // fade-in.
    fadeOut->setEndValue(0.0);
    // removeView ignores a view already gone; deleting the view later also deletes this controller
    // and its animations.
    connect(fadeOut, &QPropertyAnimation::finished, this, [this] { removeView(m_mainView); });
    fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZVMessageHUD::removeView(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    // Taking it out of the host at once means hideHUD no longer finds it while deletion waits for
    // the event loop.
    view->setParent(nullptr);
    view->deleteLater();
}

void ZVMessageHUD::placeInHost()
{
    QWidget *host = m_mainView ? m_mainView->parentWidget() : nullptr;
    if (!host)
        return;
    const QMargins margins = m_mainView->layout()->contentsMargins();
    const int horizontal = margins.left() + margins.right();
    const int maxWidth = int(host->width() * kMaxWidthShare);
    // Before the first Show the label is still empty, so the stored text is measured.
    const QString shown = m_textView->text().isEmpty() ? m_text : m_textView->text();
    // One-line width plus margins and 2: a 300 px line with 18 + 18 margins gives 338, which fits
    // a 600 px host's limit of 400.
    const int natural
            = m_textView->fontMetrics()
                      .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, shown)
                      .width()
              + horizontal + 2;
    const int width = std::min(natural, maxWidth);
    // The layout's height at that width, so text capped by maxWidth wraps and the view grows
    // taller.
    const int height = m_mainView->layout()->totalHeightForWidth(width);
    // Centred horizontally, its top edge on the host's top.
    m_mainView->setGeometry((host->width() - width) / 2, 0, width, height);
}

bool ZVMessageHUD::eventFilter(QObject *watched, QEvent *event)
{
    // m_appeared makes the setup run on the first Show only, so hiding and showing again does not
    // restart the timer.
    if (watched == m_mainView && event->type() == QEvent::Show && !m_appeared) {
        m_appeared = true;
        viewWillAppear();
        viewDidAppear();
    } else if (m_mainView && watched == m_mainView->parentWidget()
               && event->type() == QEvent::Resize) {
        placeInHost();
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Runs the work on the main thread after whatever is queued there already, whichever thread asks;
// a host deleted in the meantime is skipped.
void laterOnMainThread(QWidget *host, std::function<void(QWidget *)> work)
{
    // Without an application object nothing is queued.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    const QPointer<QWidget> target(host);
    QMetaObject::invokeMethod(
            app,
            [target, work = std::move(work)] {
                // The QPointer is checked when the work runs, so a host deleted while queued is
                // skipped.
                if (target)
                    work(target);
            },
            Qt::QueuedConnection);
}

} // namespace

void showHUD(QWidget *host, const QString &message, bool autoDisappear)
{
    laterOnMainThread(host, [message, autoDisappear](QWidget *target) {
        // Made without a parent: showIn reparents the view, and the controller is already the
        // view's child.
        auto *hud = new ZVMessageHUD;
        hud->setText(message);
        hud->setAutoDisappear(autoDisappear);
        hud->showIn(target);
    });
}

void hideHUD(QWidget *host)
{
    laterOnMainThread(host, [](QWidget *target) {
        // Direct children only, where showIn places every HUD view.
        const auto huds = target->findChildren<HUDNSView *>(Qt::FindDirectChildrenOnly);
        for (HUDNSView *hud : huds)
            ZVMessageHUD::removeView(hud);
    });
}

std::function<void()>
openingFailureMessage(QWidget *host, const QString &message, const QString &target)
{
    return [host = QPointer<QWidget>(host), message, target] {
        // The console line is written even when the host is already gone.
        Console::line(QStringLiteral("Could not be opened: "), target);
        if (!host)
            return;
        hideHUD(host);
        showHUD(host, message, true);
    };
}
