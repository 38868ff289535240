/*
 * Tests FlatButton's geometry helper and how it paints and reacts to the mouse. layoutFor is
 * checked against a table of icon and title positions for each image placement, including half-way
 * rounding and a negative gap. The other tests grab the painted widget and read pixels to check
 * centring, the off and on colours, the alternate image, dimming when disabled, and the glow.
 * Scene gives each mouse test a shown window with a white background and a red-off, blue-on button
 * at a fixed place, with a plain widget underneath to catch presses that pass through the button.
 */
#include "support/TestMain.h"

#include "kit/FlatButton.h"

#include <QSignalSpy>
#include <QWindow>

namespace {

// Only red, green and blue are compared, each within the tolerance; alpha is ignored.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A pixel of the button's background, beside its centred title.
QColor backgroundPixel(QWidget *w)
{
    const QImage image = w->grab().toImage();
    // Reads image pixels, which match widget coordinates only at a device pixel ratio of 1.
    return image.pixelColor(10, image.height() / 2);
}

// A window with a plain white background and one button in the middle of it.
struct Scene
{
    QWidget window;
    // Covers the whole window under the button, so a press the button does not take lands here.
    QWidget *behind = nullptr;
    FlatButton *button = nullptr;

    Scene()
    {
        window.resize(200, 100);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        // Created before the button, so as an earlier sibling it stacks below it.
        behind = new QWidget(&window);
        behind->setGeometry(0, 0, 200, 100);
        button = new FlatButton(QStringLiteral("Go"), &window);
        button->setGeometry(50, 35, 100, 30);
        // Red when off and blue when on; the mouse tests compare grabbed pixels against these two
        // colours.
        button->setButtonColor(QColor(200, 0, 0));
        button->setActiveButtonColor(QColor(0, 0, 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWindow *handle() { return window.windowHandle(); }
    // (60, 40) is 10 px right of and 5 px below the button's top-left corner at (50, 35); (10, 10)
    // lies outside the button.
    QPoint inside() const { return QPoint(60, 40); }
    QPoint outside() const { return QPoint(10, 10); }
};

} // namespace

class tst_FlatButton : public QObject
{
    Q_OBJECT
private slots:
    void layoutTable_data()
    {
        using P = FlatButton::ImagePosition;
        QTest::addColumn<P>("position");
        QTest::addColumn<QPointF>("icon");
        QTest::addColumn<QPointF>("title");
        // 100 x 30 button, 16 x 16 icon, 40 x 14 title: gx = R(44/3) = 15, gy = R(0/3) = 0.
        QTest::newRow("image left") << P::ImageLeft << QPointF(15, 7) << QPointF(54, 8);
        // Mirrored: the icon ends gx from the right edge, 100 - 16 - 15 = 69.
        QTest::newRow("image right") << P::ImageRight << QPointF(69, 7) << QPointF(2, 8);
        // Vertical placements centre both items across the button: (100 - 16) / 2 = 42 for the
        // icon and (100 - 40) / 2 = 30 for the title. With gy = 0 the icon sits at the bottom, 30
        // - 16 = 14, or at the top.
        QTest::newRow("image below") << P::ImageBelow << QPointF(42, 14) << QPointF(30, 2);
        QTest::newRow("image above") << P::ImageAbove << QPointF(42, 0) << QPointF(30, 14);
        // With no image, or with an overlapping one, the icon rect stays at the origin and only
        // the title is centred, at ((100 - 40) / 2, (30 - 14) / 2) = (30, 8).
        QTest::newRow("no image") << P::NoImage << QPointF(0, 0) << QPointF(30, 8);
        QTest::newRow("overlaps") << P::ImageOverlaps << QPointF(0, 0) << QPointF(30, 8);
    }
    void layoutTable()
    {
        QFETCH(FlatButton::ImagePosition, position);
        QFETCH(QPointF, icon);
        QFETCH(QPointF, title);
        const auto layout
                = FlatButton::layoutFor(QSizeF(100, 30), QSizeF(16, 16), QSizeF(40, 14), position);
        // The sizes pass through unchanged; only the positions depend on the placement.
        QCOMPARE(layout.icon, QRectF(icon, QSizeF(16, 16)));
        QCOMPARE(layout.title, QRectF(title, QSizeF(40, 14)));
    }

    void layoutRoundsHalvesAwayFromZero()
    {
        // Halves round away from zero, and a title wider than the button gives a negative gap.
        auto layout = FlatButton::layoutFor(QSizeF(71, 31),
                                            QSizeF(10, 16),
                                            QSizeF(20, 14),
                                            FlatButton::ImagePosition::ImageLeft);
        QCOMPARE(layout.icon.topLeft(), QPointF(14, 8));  // R(41/3)=14, R(15/2)=8
        QCOMPARE(layout.title.topLeft(), QPointF(45, 9)); // 71-20-6, R(17/2)=9
        // A 20-wide button holding a 16-wide icon and a 40-wide title leaves 20 - 16 - 40 = -36 of
        // room, so gx becomes negative.
        layout = FlatButton::layoutFor(QSizeF(20, 30),
                                       QSizeF(16, 16),
                                       QSizeF(40, 14),
                                       FlatButton::ImagePosition::ImageLeft);
        QCOMPARE(layout.icon.x(), -12.0); // R(-36/3)
    }

    void titleWithoutImageIsCentred_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("short title, wide button") << "Open" << QSize(120, 32);
        QTest::newRow("long title") << "Get Screen Recorder" << QSize(220, 40);
    }
    void titleWithoutImageIsCentred()
    {
        QFETCH(QString, title);
        QFETCH(QSize, size);
        // Made with a title only, as the pages make their buttons: the image position stays at
        // its default (image left).
        FlatButton button(title);
        button.resize(size);
        // With no border, a white fill and black text, every dark pixel in the grab belongs to the
        // title.
        button.setBorderWidth(0);
        button.setButtonColor(Qt::white);
        button.setTextColor(Qt::black);
        const QImage image = button.grab().toImage();
        QRect ink;
        // ink grows into the bounding box of every pixel whose lightness is below 128.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        const int left = ink.left();
        // The margins run from the ink's edges to the image's edges; the vertical tolerance (6 px)
        // is looser than the horizontal one (2 px).
        const int right = image.width() - 1 - ink.right();
        QVERIFY2(std::abs(left - right) <= 2,
                 qPrintable(QStringLiteral("title painted at %1..%2 of %3")
                                    .arg(ink.left())
                                    .arg(ink.right())
                                    .arg(image.width())));
        const int top = ink.top();
        const int bottom = image.height() - 1 - ink.bottom();
        QVERIFY(std::abs(top - bottom) <= 6);
    }

    void momentaryClickSendsOneActionAndEndsOff()
    {
        Scene s;
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        // A non-zero off duration, so the fade back is caught by polling and not seen at once.
        s.button->setOffAnimationDuration(0.5);
        QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.inside());
        // The button turns on at the press, before any click is sent.
        QVERIFY(s.button->isOn());
        // The on colours show at once: the way in is not animated.
        QVERIFY(near(backgroundPixel(s.button), QColor(0, 0, 200)));
        // clicked is sent only on release.
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.inside());
        QVERIFY(!s.button->isOn());
        QCOMPARE(clicked.count(), 1);
        // The way out is animated and ends on the off colours.
        QTRY_VERIFY(near(backgroundPixel(s.button), QColor(200, 0, 0)));
    }

    void dragOutAbandonsThePress_data()
    {
        QTest::addColumn<bool>("momentary");
        QTest::newRow("momentary") << true;
        QTest::newRow("toggle") << false;
    }
    void dragOutAbandonsThePress()
    {
        QFETCH(bool, momentary);
        Scene s;
        s.button->setMomentary(momentary);
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.inside());
        QVERIFY(s.button->isOn());
        // Leaving the button while it is pressed turns it off at once, in both momentary and
        // toggle modes.
        QTest::mouseMove(s.handle(), s.outside());
        QVERIFY(!s.button->isOn());
        // Coming back does not resume the abandoned press, nor does the release act.
        QTest::mouseMove(s.handle(), s.inside());
        QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.inside());
        QVERIFY(!s.button->isOn());
        QCOMPARE(clicked.count(), 0);
    }

    void toggleFlipsOnEachCompletedClick()
    {
        Scene s;
        s.button->setMomentary(false);
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        // In toggle mode a full click leaves the button on; the argument of clicked carries the
        // new state, true and then false.
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.inside());
        QVERIFY(s.button->isOn());
        // Waits for the on colour so that the second click starts from rest.
        QTRY_VERIFY(near(backgroundPixel(s.button), QColor(0, 0, 200)));
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.inside());
        QVERIFY(!s.button->isOn());
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        QCOMPARE(clicked.at(1).at(0).toBool(), false);
    }

    void disabledIsDimmedAndClicksFallThrough()
    {
        Scene s;
        // Counts the presses that reach the widget behind without consuming them, because the
        // filter returns false.
        struct Catcher : QObject
        {
            int presses = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                presses += e->type() == QEvent::MouseButtonPress;
                return false;
            }
        } catcher;
        s.behind->installEventFilter(&catcher);
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        s.button->setEnabled(false);
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.inside());
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!s.button->isOn());
        // The press went through the disabled button to the widget behind it.
        QCOMPARE(catcher.presses, 1);
        // Half opacity: the red background over the white window.
        const QImage image = s.window.grab().toImage();
        // (200 + 255) / 2 ≈ 228 and 255 / 2 ≈ 128. The point (60, 50) lies inside the button (x 50
        // to 150, y 35 to 65), to the left of the title.
        QVERIFY2(near(image.pixelColor(60, 50), QColor(228, 128, 128), 8),
                 qPrintable(image.pixelColor(60, 50).name()));

        s.button->setEnabled(true);
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.inside());
        QCOMPARE(clicked.count(), 1);
        // Once enabled, the button takes the press itself, so the count behind stays at 1.
        QCOMPARE(catcher.presses, 1);
    }

    void alternateIconShowsOnlyInTheOnState()
    {
        QPixmap square(10, 10);
        square.fill(Qt::black);
        FlatButton button;
        // With a zero off duration, no fade is left pending, so each grab shows the final colours.
        button.setOffAnimationDuration(0);
        button.resize(60, 30);
        button.setImagePosition(FlatButton::ImagePosition::ImageLeft);
        button.setImage(square);
        // The same black square serves as both images, and the icon colour tints it. The test
        // passes only if the square shows green when off and purple when on.
        button.setAlternateImage(square);
        button.setButtonColor(Qt::white);
        button.setActiveButtonColor(Qt::white);
        button.setIconColor(QColor(0, 160, 0));
        button.setActiveIconColor(QColor(160, 0, 160));
        const QPoint iconCentre(25, 15); // gx = R((60 - 10) / 3) = 17, icon 17...27
        QVERIFY(near(button.grab().toImage().pixelColor(iconCentre), QColor(0, 160, 0)));
        button.setOn(true);
        QVERIFY(near(button.grab().toImage().pixelColor(iconCentre), QColor(160, 0, 160)));
    }

    void glowNeedsRadiusAndOpacityAndTheOnState()
    {
        FlatButton button;
        button.resize(80, 40);
        button.setImagePosition(FlatButton::ImagePosition::NoImage);
        button.setText(QStringLiteral("WWW"));
        button.setBorderWidth(0);
        button.setButtonColor(Qt::white);
        button.setActiveButtonColor(Qt::white);
        // Everything is white, so any pixel clearly bluer than red can only come from the glow in
        // the active icon colour.
        button.setTextColor(Qt::white);
        button.setActiveTextColor(Qt::white);
        button.setActiveIconColor(QColor(0, 0, 255));
        auto blueInk = [&button] {
            const QImage image = button.grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y).blue() - image.pixelColor(x, y).red() > 20;
            return count;
        };
        button.setGlowRadius(4);
        button.setOn(true);
        QCOMPARE(blueInk(), 0); // opacity still 0
        button.setGlowOpacity(1);
        QVERIFY(blueInk() > 0);
        // A zero off duration lets the glow disappear at once when the button turns off.
        button.setOffAnimationDuration(0);
        button.setOn(false);
        QCOMPARE(blueInk(), 0);
    }
};

ZV_TEST_MAIN(tst_FlatButton)
#include "tst_FlatButton.moc"
