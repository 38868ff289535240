#pragma once

#include "kit/BackgroundNSView.h"
#include "kit/FlatButton.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTask.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QWidget;

// Decides at confirmation whether the task an overlay was opened for still exists.
using ZVTaskExists = std::function<bool(const QString &taskId)>;

// The controller of an overlay that covers its host view: a dimmed backdrop with a rounded centre
// panel. The view is made on first use and kept; showing it pins it to the host's edges, closing
// takes it out of the host again. The opener keeps the controller and shows it again later.
class ZVOverlayController : public QObject
{
    Q_OBJECT
public:
    explicit ZVOverlayController(QObject *parent = nullptr);
    ~ZVOverlayController() override;

    // The overlay; made (and set up by viewDidLoad) on first use.
    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Runs viewWillAppear, then adds the view over the whole host. Until it closes, the keys and
    // clicks stay with the overlay; closing gives the focus back to the control that had it.
    void showIn(QWidget *host);
    bool isShown() const;
    // Takes the view out of its host; the controller stays.
    void removeFromSuperview();

    // The one task a row opened the overlay for. Its edit is announced only while exists()
    // still finds that task; the screen applies it to the task with this id.
    void setTask(const QString &taskId, ZVTaskExists exists);
    // The same, for a task of the engine's list of that type.
    void setTask(const QString &taskId, ZVTaskType type);
    std::optional<QString> taskId() const { return m_taskId; }
    // The page whose selected tasks a general edit is for; its announcement names that page, so
    // that no other page applies it.
    void setTargetPage(std::optional<ZVTaskType> page) { m_targetPage = page; }
    std::optional<ZVTaskType> targetPage() const { return m_targetPage; }

    QWidget *backgroundView() const { return m_view; }
    BackgroundNSView *centerView() const { return m_centerView; }
    FlatButton *confirmButton() const { return m_confirmButton; }
    FlatButton *cancelButton() const { return m_cancelButton; }

protected:
    // Builds the panel's content into the layout of centerView.
    virtual void buildContent(QBoxLayout *panel) = 0;
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    // The control that has the focus when the overlay shows: the first one Tab reaches, unless a
    // subclass names another; none leaves it with the overlay.
    virtual QWidget *initialFocusWidget() const;

    // The confirm and cancel buttons at the bottom of the panel, wired to the given slots.
    template<typename T>
    void addButtonRow(QBoxLayout *panel, T *receiver, void (T::*confirm)(), void (T::*cancel)())
    {
        makeButtonRow(panel);
        connect(m_confirmButton, &FlatButton::clicked, receiver, confirm);
        connect(m_cancelButton, &FlatButton::clicked, receiver, cancel);
    }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The announcement of an edited preset: for audio or video tasks, for one task or for all.
    static QString editedNotification(bool audio, bool general);
    // Posts the edited format, unless the overlay serves one task that no longer exists: that
    // edit is dropped, so that no other task receives it.
    void announce(const QString &name, const std::optional<ZVTargetFormat> &format) const;
    // The preset's group and localised name in the title font.
    static QLabel *makeTitleLabel();

private:
    void makeButtonRow(QBoxLayout *panel);
    void loadView();
    void keepFocusInside(QWidget *old, QWidget *now);
    QWidget *firstFocus();

    QPointer<QWidget> m_view;
    QPointer<BackgroundNSView> m_centerView;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_opener;
    QPointer<FlatButton> m_confirmButton;
    QPointer<FlatButton> m_cancelButton;
    std::optional<QString> m_taskId;
    ZVTaskExists m_taskExists;
    std::optional<ZVTaskType> m_targetPage;
};
