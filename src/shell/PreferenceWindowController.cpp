/*
 * Keeps a single non-modal preferences dialog in a function-local guarded pointer. The first
 * request creates it; later requests only show, raise and activate it. The guarded pointer clears
 * itself if the dialog is destroyed, so the next request builds a fresh one.
 */
#include "shell/PreferenceWindowController.h"

#include "shell/PreferenceGeneralVC.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<PreferenceWindowController> &sharedWindow()
{
    static QPointer<PreferenceWindowController> window;
    return window;
}

} // namespace

PreferenceWindowController *PreferenceWindowController::showPreferences(QWidget *parent)
{
    QPointer<PreferenceWindowController> &window = sharedWindow();
    const bool made = !window;
    if (made)
        window = new PreferenceWindowController(parent ? parent->window() : nullptr);
    window->show();
    // Only a newly made window is centred, so a reopened one stays where the user left it.
    if (made)
        window->centreOnScreen();
    window->raise();
    window->activateWindow();
    return window;
}

PreferenceWindowController *PreferenceWindowController::instance()
{
    return sharedWindow();
}

PreferenceWindowController::PreferenceWindowController(QWidget *parent)
    : QDialog(parent)
    , m_generalPane(new PreferenceGeneralVC(this))
{
    setWindowTitle(qtTrId("Preference.Main.Title"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_generalPane);
    // The fixed-size constraint locks the dialog to the pane's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PreferenceWindowController::centreOnScreen()
{
    const QScreen *screen
            = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
