#include "kit/AlertHelper.h"

#include "kit/ApplicationQuit.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString literalButtonTitle(QString title)
{
    // An ampersand in a title is text, not a mnemonic marker.
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QMessageBox::Icon iconFor(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        return QMessageBox::Information;
    case AlertStyle::Critical:
        return QMessageBox::Critical;
    case AlertStyle::Warning:
        break;
    }
    return QMessageBox::Warning;
}

} // namespace

int showAlert(const QString &messageText,
              const QString &informativeText,
              const QString &firstButtonTitle,
              const std::optional<QString> &secondButtonTitle,
              const std::function<void(int)> &completion,
              AlertStyle style,
              QWidget *parent,
              AlertEscape escape)
{
    QMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(iconFor(style));
    box.setTextFormat(Qt::PlainText);
    box.setText(messageText);
    box.setInformativeText(informativeText);
    // QMessageBox guesses the informative text's format; make it literal like the message.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    QPushButton *first
            = box.addButton(literalButtonTitle(firstButtonTitle), QMessageBox::AcceptRole);
    // A box with one button has no answer to give when it is closed without it.
    const bool dismissible = escape == AlertEscape::Dismisses || !secondButtonTitle;
    QPushButton *second = nullptr;
    if (secondButtonTitle)
        second = box.addButton(literalButtonTitle(*secondButtonTitle),
                               dismissible ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    box.setDefaultButton(first);
    QPushButton *dismiss = nullptr;
    if (dismissible) {
        // Escape or closing the window picks neither action.
        dismiss = box.addButton(QMessageBox::Cancel);
        dismiss->hide();
        box.setEscapeButton(dismiss);
    } else {
        box.setEscapeButton(second ? second : first);
    }

    ApplicationQuit::execModal(box);
    // No button at all when the application quits under the box (a termination signal ends every
    // event loop) or the box never opened in a quit: that is a close without a button, never an
    // answer the user did not give.
    const QAbstractButton *clicked = box.clickedButton();
    int response = dismissible ? kAlertDismissedReturn : kAlertSecondButtonReturn;
    if (clicked && clicked == first)
        response = kAlertFirstButtonReturn;
    else if (clicked && clicked == second)
        response = kAlertSecondButtonReturn;
    if (completion)
        completion(response);
    return response;
}
