#include "support/ActiveWindow.h"
#include "support/ColorContrast.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "shell/AppDelegate.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/RecordVideoViewController.h"
#include "shell/ToolboxTableCellView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

// Buttons that work look like it, and Tab shows where the focus went in the main window.
class tst_VisibleActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppDelegate::configureApplication(*qApp); }

    void workingButtonsDoNotLookDisabled()
    {
        RecordVideoViewController recorder;
        recorder.resize(800, 560);
        recorder.show();
        ToolboxTableCellView toolbox;
        toolbox.resize(760, 120);
        toolbox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&recorder));
        for (FlatButton *button : {recorder.downloadBtn(), toolbox.clickBtn()}) {
            QVERIFY(button->isEnabled());
            const double ratio = zvtest::titleContrast(button);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(button->text() + QLatin1Char(' ') + QString::number(ratio)));
        }
    }

    // Every Tab press that lands on one of the window's own buttons changes what is painted.
    void tabShowsTheFocusInTheMainWindow()
    {
        ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
        AppDelegate delegate(manager);
        MainWindowController window(&delegate, manager);
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        int buttonsReached = 0;
        QImage last = window.grab().toImage();
        for (int press = 0; press < 14; ++press) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, Qt::Key_Tab);
            QCoreApplication::processEvents();
            const QImage now = window.grab().toImage();
            if (qobject_cast<FlatButton *>(QApplication::focusWidget())) {
                ++buttonsReached;
                QVERIFY2(now != last,
                         qPrintable(QApplication::focusWidget()->metaObject()->className()));
            }
            last = now;
        }
        QVERIFY(buttonsReached > 0);
    }

    // The left menu shows that it has the focus once the keys are used on it: Down moves to the
    // next page and marks the menu's row.
    void leftMenuShowsTheFocus()
    {
        ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
        MainWindowController window(nullptr, manager);
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        MainViewController *main = window.mainViewController();
        LeftMenuTable *menu = main->leftMenuTable();
        main->selectMenuRow(0);
        // As after a click: the menu has the focus, and no key was used yet.
        menu->setFocus(Qt::MouseFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QCoreApplication::processEvents();

        QTest::keyClick(menu, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(main->selectedMenuRow(), 1);
        const QRect row = menu->visualRect(menu->model()->index(1, 0));
        const QImage focused = menu->viewport()->grab(row).toImage();
        main->addFileBtn()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(main->selectedMenuRow(), 1);
        QVERIFY(menu->viewport()->grab(row).toImage() != focused);
    }
};

ZV_TEST_MAIN(tst_VisibleActions)
#include "tst_VisibleActions.moc"
