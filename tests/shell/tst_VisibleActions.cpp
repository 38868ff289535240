#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindowController.h"
#include "shell/RecordVideoViewController.h"
#include "shell/ToolboxTableCellView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
               + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of the title against the button's own fill, as painted.
double titleContrast(FlatButton *button)
{
    const QImage painted = button->grab().toImage();
    const qreal dpr = painted.devicePixelRatio();
    const QRgb fill = painted.pixel(QPoint(6, button->height() / 2) * dpr);
    double best = 1;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            best = std::max(best, contrast(painted.pixel(x, y), fill));
    }
    return best;
}

} // namespace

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
            const double ratio = titleContrast(button);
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
        window.resize(1024, 640);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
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
};

ZV_TEST_MAIN(tst_VisibleActions)
#include "tst_VisibleActions.moc"
