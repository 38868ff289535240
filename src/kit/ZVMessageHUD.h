#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class HUDNSView;
class QGraphicsOpacityEffect;
class QLabel;
class QWidget;

// A short message in a rounded dark box at the top centre of a host view. It fades in, and an
// auto-disappearing one fades out and removes itself disappearTime after it appeared. The
// controller belongs to its view: removing and deleting the view ends the controller too.
class ZVMessageHUD : public QObject
{
    Q_OBJECT
public:
    explicit ZVMessageHUD(QObject *parent = nullptr);

    HUDNSView *view() const;
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    bool autoDisappear() const { return m_autoDisappear; }
    void setAutoDisappear(bool on) { m_autoDisappear = on; }
    std::chrono::milliseconds disappearTime() const { return m_disappearTime; }
    void setDisappearTime(std::chrono::milliseconds time) { m_disappearTime = time; }

    // Adds the view as the host's topmost child, pinned to the top centre, and fades it in.
    void showIn(QWidget *host);
    void fadeOutAndRemove();

    // Takes a HUD's view out of its host for good.
    static void removeView(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewDidLoad();
    void viewWillAppear();
    void viewDidAppear();
    void placeInHost();

    // Held as a plain widget: while the view is torn down its events still reach the filter, when
    // it is no longer a HUDNSView.
    QPointer<QWidget> m_mainView;
    QPointer<QLabel> m_textView;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QString m_text;
    bool m_autoDisappear = false;
    bool m_appeared = false;
    std::chrono::milliseconds m_disappearTime{5000};
};

// Both may be called from any thread. They only queue their work on the main thread, in call
// order, so a hideHUD followed by a showHUD removes the old HUDs before the new one arrives.
void showHUD(QWidget *host, const QString &message, bool autoDisappear);
// Removes every HUD directly inside the host; HUDs deeper down or of other hosts stay.
void hideHUD(QWidget *host);
// What an opening runs when nothing could open its target: a console line naming the target, and
// the message on the host in place of its earlier ones, unless the host is gone by then.
std::function<void()>
openingFailureMessage(QWidget *host, const QString &message, const QString &target);
