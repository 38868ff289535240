#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace zvtest {

// Watches for modal alerts while it exists, notes each one and answers it with a button (0 the
// first, answering 1000; 1 the second, answering 1001).
class AlertAnswerer
{
public:
    explicit AlertAnswerer(int buttonIndex)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, buttonIndex] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            informativeTexts.append(box->informativeText());
            // The buttons the user sees, in order.
            QList<QAbstractButton *> shown;
            QStringList titles;
            for (QAbstractButton *button : box->buttons()) {
                if (button->isHidden())
                    continue;
                shown.append(button);
                titles.append(button->text());
            }
            buttonTitles.append(titles);
            icons.append(box->icon());
            QTest::mouseClick(shown.at(buttonIndex), Qt::LeftButton);
        });
        m_timer.start(10);
    }

    QStringList texts;
    QStringList informativeTexts;
    QList<QStringList> buttonTitles;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

} // namespace zvtest
