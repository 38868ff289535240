/*
 * Exercises the message HUD and the modal alert helper. showHUD and hideHUD are expected to queue
 * their work, so each test waits with QTRY before looking at the HUDs, which are found as direct
 * children of the host widget. The HUD tests check the plain-text label, its place and width
 * against the host, stacking of several HUDs, ordering across threads and timed self-removal. The
 * alert tests answer showAlert's blocking box from a zero-delay timer, which fires inside the
 * box's own event loop, then check the returned code and the completion callback.
 */
#include "support/TestMain.h"

#include "kit/AlertHelper.h"
#include "kit/HUDNSView.h"
#include "kit/ZVMessageHUD.h"

#include <QElapsedTimer>
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Only direct children count, so a HUDNSView nested deeper, as in the worker-thread test, is never
// taken for the host's HUD.
QList<HUDNSView *> hudsOf(QWidget *host)
{
    return host->findChildren<HUDNSView *>(Qt::FindDirectChildrenOnly);
}

// Each HUD is expected to hold a single QLabel carrying its message.
QString textOf(HUDNSView *hud)
{
    return hud->findChild<QLabel *>()->text();
}

// Answers the next modal alert by pressing the button with the given index, after letting the
// test look at it.
void answerNextAlert(int buttonIndex, std::function<void(QMessageBox *)> inspect = {})
{
    // The timer is queued before showAlert is called and fires once the box's modal loop is
    // running, when activeModalWidget is that box.
    QTimer::singleShot(0, qApp, [buttonIndex, inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (inspect)
            inspect(box);
        QTest::mouseClick(box->buttons().at(buttonIndex), Qt::LeftButton);
    });
}

} // namespace

class tst_MessageHUD : public QObject
{
    Q_OBJECT
private slots:
    void showsLaterAtTheTopCentreAsPlainText()
    {
        QWidget host;
        host.resize(600, 400);
        host.show();
        const QString markup = QStringLiteral("<b>movie.mp4</b> could not be read");
        showHUD(&host, markup, false);
        QVERIFY(hudsOf(&host).isEmpty()); // queued, even on the main thread
        QTRY_COMPARE(hudsOf(&host).size(), 1);
        HUDNSView *hud = hudsOf(&host).first();
        auto *label = hud->findChild<QLabel *>();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);
        // Flush with the host's top edge and centred within one pixel, allowing for rounding on
        // odd widths.
        QCOMPARE(hud->y(), 0);
        QVERIFY(std::abs(hud->geometry().center().x() - host.width() / 2) <= 1);
        QVERIFY(hud->height() > 0);
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(hud->graphicsEffect());
        QVERIFY(effect);
        // The HUD fades in through its opacity effect, so full opacity is reached only after a
        // while, hence QTRY.
        QTRY_COMPARE(effect->opacity(), 1.0);
    }

    void longMessageStaysWithinTwoThirdsOfTheHost()
    {
        QWidget host;
        host.resize(450, 400);
        host.show();
        showHUD(&host, QStringLiteral("a very long message ").repeated(40), false);
        QTRY_COMPARE(hudsOf(&host).size(), 1);
        HUDNSView *hud = hudsOf(&host).first();
        // Two thirds of the 450-pixel host is 300, the cap on the width; the 800-character text
        // must then wrap onto more than two lines.
        QVERIFY(hud->width() <= 300);
        QVERIFY(hud->height() > 2 * hud->findChild<QLabel *>()->fontMetrics().height());
        host.resize(900, 400);
        // After the host grows to 900 the HUD must follow the resize and recentre on x = 450.
        QTRY_VERIFY(std::abs(hud->geometry().center().x() - 450) <= 1);
    }

    void longNameWithoutSpacesBreaksAndLosesNothing()
    {
        QWidget host;
        host.resize(600, 400);
        host.show();
        // The name is 132 characters with no space to break at: 8 for the prefix, 120 digits and 4
        // for the extension.
        const QString name = QStringLiteral("holiday_") + QStringLiteral("0123456789").repeated(12)
                             + QStringLiteral(".mp4");
        const QString message = QStringLiteral("Could not read ") + name;
        showHUD(&host, message, false);
        QTRY_COMPARE(hudsOf(&host).size(), 1);
        HUDNSView *hud = hudsOf(&host).first();
        auto *label = hud->findChild<QLabel *>();
        QCOMPARE(label->text(), message);
        // Two thirds of 600 is 400, so the label must break the name mid-word rather than widen
        // the HUD.
        QVERIFY(hud->width() <= 400);

        // White text on black, as painted by the label and as it would look on one long line.
        const auto inkOf = [](const QImage &image, int fromX, int toX) {
            // Counts pixels brighter than grey level 100 in columns fromX to toX inclusive, a
            // rough measure of how much text was drawn there.
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = fromX; x <= toX; ++x)
                    ink += qGray(image.pixel(x, y)) > 100;
            return ink;
        };
        QImage painted(label->size(), QImage::Format_RGB32);
        painted.fill(Qt::black);
        label->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        const QFontMetrics metrics(label->font());
        // Reference image: the whole message on one line with a 10-pixel margin on each side and 2
        // above, so none of it is clipped.
        QImage oneLine(metrics.horizontalAdvance(message) + 20,
                       metrics.height() + 4,
                       QImage::Format_RGB32);
        oneLine.fill(Qt::black);
        {
            QPainter painter(&oneLine);
            painter.setFont(label->font());
            painter.setPen(Qt::white);
            painter.drawText(10, 2 + metrics.ascent(), message);
        }
        const int whole = inkOf(oneLine, 0, oneLine.width() - 1);
        const int shown = inkOf(painted, 0, painted.width() - 1);
        QVERIFY(whole > 0);
        // Wrapping moves glyphs but must not drop them; the 5% slack allows for anti-aliasing
        // differences between the two renderings.
        QVERIFY2(shown >= whole * 95 / 100,
                 qPrintable(QStringLiteral("%1 of %2 ink pixels shown").arg(shown).arg(whole)));
        // Nothing runs into the label's sides, where a cut-off word would end.
        QCOMPARE(inkOf(painted, 0, 0), 0);
        QCOMPARE(inkOf(painted, painted.width() - 1, painted.width() - 1), 0);
    }

    void laterHudIsOnTop()
    {
        QWidget host;
        host.resize(600, 400);
        host.show();
        showHUD(&host, QStringLiteral("first"), false);
        showHUD(&host, QStringLiteral("second"), false);
        QTRY_COMPARE(hudsOf(&host).size(), 2);
        // y = 12 lies inside a HUD at the top edge; the widget found there may be the label, so
        // the walk climbs to its HUDNSView, which must be the later one.
        QWidget *top = host.childAt(host.width() / 2, 12);
        while (top && !qobject_cast<HUDNSView *>(top))
            top = top->parentWidget();
        QVERIFY(top);
        QCOMPARE(textOf(qobject_cast<HUDNSView *>(top)), QStringLiteral("second"));
    }

    void hideThenShowFromAWorkerThreadKeepsOrder()
    {
        QWidget host;
        host.resize(600, 400);
        auto *inner = new QWidget(&host);
        auto *nested = new HUDNSView(inner); // deeper than a direct child: not the host's HUD
        host.show();
        showHUD(&host, QStringLiteral("old"), false);
        QTRY_COMPARE(hudsOf(&host).size(), 1);

        // hideHUD then showHUD from one non-GUI thread: if their queued work ran out of order, the
        // old HUD would survive or the new one would be removed.
        QThread *worker = QThread::create([&host] {
            hideHUD(&host);
            showHUD(&host, QStringLiteral("new"), false);
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_VERIFY(hudsOf(&host).size() == 1 && textOf(hudsOf(&host).first()) == "new");
        // A short pause lets any stray queued call run, so a second HUD or a late removal would
        // show up here.
        QTest::qWait(50);
        QCOMPARE(hudsOf(&host).size(), 1);
        // The HUD nested in inner is neither removed nor reparented by hideHUD on the host.
        QCOMPARE(nested->parentWidget(), inner);

        hideHUD(&host);
        QTRY_VERIFY(hudsOf(&host).isEmpty());
        hideHUD(&host); // nothing left to remove
        QTest::qWait(10);
    }

    void autoDisappearingHudRemovesOnlyItself()
    {
        QWidget host;
        host.resize(600, 400);
        host.show();
        showHUD(&host, QStringLiteral("stays"), false);
        QElapsedTimer sinceShown;
        sinceShown.start();
        showHUD(&host, QStringLiteral("goes"), true);
        QTRY_COMPARE(hudsOf(&host).size(), 2);
        // Timed from before it was asked for, so that a slow machine can only make it look later.
        QTRY_COMPARE_WITH_TIMEOUT(hudsOf(&host).size(), 1, 30000);
        // Four seconds is the least lifetime allowed; the 30-second timeout only bounds how long
        // the test waits.
        QVERIFY2(sinceShown.elapsed() >= 4000, "the message went before its time");
        QCOMPARE(textOf(hudsOf(&host).first()), QStringLiteral("stays"));
    }

    void hostHiddenWhenShownGetsTheTextOnAppearing()
    {
        QWidget host;
        host.resize(600, 400);
        showHUD(&host, QStringLiteral("later"), false);
        QTRY_COMPARE(hudsOf(&host).size(), 1);
        // While the host has never been shown the HUD exists with an empty label; the text is
        // filled in once the host appears.
        QVERIFY(textOf(hudsOf(&host).first()).isEmpty());
        host.show();
        QTRY_COMPARE(textOf(hudsOf(&host).first()), QStringLiteral("later"));
    }

    void deletedHostIsIgnored()
    {
        auto *host = new QWidget;
        // Both calls only queue work; deleting the host before it runs must leave that work with
        // nothing to touch, and the wait lets it run.
        showHUD(host, QStringLiteral("gone"), true);
        hideHUD(host);
        delete host;
        QTest::qWait(20);
    }

    void alertWithOneButtonAnswersFirst()
    {
        int inCompletion = 0;
        answerNextAlert(0, [](QMessageBox *box) {
            const QList<QAbstractButton *> buttons = box->buttons();
            QCOMPARE(
                    int(std::count_if(buttons.cbegin(),
                                      buttons.cend(),
                                      [](QAbstractButton *button) { return !button->isHidden(); })),
                    1);
            QCOMPARE(box->icon(), QMessageBox::Information);
        });
        // showAlert blocks until the box closes; with no second button the inspector expects one
        // visible button and the Information icon for the Informational style.
        const int answer = showAlert(
                QStringLiteral("Which screen?"),
                QString(),
                QStringLiteral("Convert"),
                std::nullopt,
                [&inCompletion](int r) { inCompletion = r; },
                AlertStyle::Informational);
        QCOMPARE(answer, kAlertFirstButtonReturn);
        // The completion callback receives the same code that showAlert returns, 1000 for the
        // first button.
        QCOMPARE(inCompletion, 1000);
    }

    void alertSecondButtonAndPlainTexts()
    {
        const QString markup = QStringLiteral("<i>clip.mov</i> & <a href=\"x\">link</a>");
        answerNextAlert(1, [markup](QMessageBox *box) {
            QCOMPARE(box->buttons().size(), 2);
            // With two buttons, the first is the default one.
            QCOMPARE(box->defaultButton(), box->buttons().at(0));
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->text(), markup);
            auto *informative = box->findChild<QLabel *>("qt_msgbox_informativelabel");
            QVERIFY(informative);
            QCOMPARE(informative->textFormat(), Qt::PlainText);
            QCOMPARE(informative->text(), markup);
            // A single ampersand in a button title would be taken as a mnemonic marker, so the
            // helper doubles it to show the character itself.
            QCOMPARE(box->buttons().at(0)->text(), QStringLiteral("Yes && go"));
        });
        const int answer
                = showAlert(markup, markup, QStringLiteral("Yes & go"), QStringLiteral("No"));
        QCOMPARE(answer, kAlertSecondButtonReturn);
    }

    void escapeAnswersTheSecondButton()
    {
        QTimer::singleShot(0, qApp, [] {
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        // Without the Dismisses option, Escape counts as the second button, 1001.
        QCOMPARE(showAlert(QStringLiteral("Quit?"),
                           QString(),
                           QStringLiteral("Yes"),
                           QStringLiteral("No")),
                 1001);
    }

    // Escape and the window's close button are no answer: never the first button, "No" of a
    // question, nothing otherwise.
    void aBoxClosedWithoutAButtonNeverAnswersItsFirst_data()
    {
        QTest::addColumn<bool>("question");  // two buttons, else one
        QTest::addColumn<bool>("dismisses"); // AlertEscape::Dismisses
        QTest::addColumn<bool>("escape");    // else the close button
        QTest::addColumn<int>("answer");
        // Only a question box without Dismisses maps Escape or closing to its second button; every
        // other row expects the dismissed code.
        QTest::newRow("one button, Escape") << false << false << true << kAlertDismissedReturn;
        QTest::newRow("one button, closed") << false << false << false << kAlertDismissedReturn;
        QTest::newRow("question, Escape") << true << false << true << kAlertSecondButtonReturn;
        QTest::newRow("question, closed") << true << false << false << kAlertSecondButtonReturn;
        QTest::newRow("two actions, closed") << true << true << false << kAlertDismissedReturn;
    }

    void aBoxClosedWithoutAButtonNeverAnswersItsFirst()
    {
        QFETCH(bool, question);
        QFETCH(bool, dismisses);
        QFETCH(bool, escape);
        QFETCH(int, answer);
        // Escape or QWidget::close, the two ways of leaving the box without pressing a button.
        QTimer::singleShot(0, qApp, [escape] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        int inCompletion = -1;
        QCOMPARE(showAlert(
                         QStringLiteral("Go on?"),
                         QString(),
                         QStringLiteral("Yes"),
                         question ? std::optional(QStringLiteral("No")) : std::nullopt,
                         [&inCompletion](int r) { inCompletion = r; },
                         AlertStyle::Warning,
                         nullptr,
                         dismisses ? AlertEscape::Dismisses : AlertEscape::AnswersSecondButton),
                 answer);
        // The completion callback must see the same code as the return value, the dismissed code
        // included.
        QCOMPARE(inCompletion, answer);
    }

    void escapePicksNeitherOfTwoActions()
    {
        int buttonsShown = 0;
        // Counts the buttons visible when the box opens, to show both actions are offered before
        // Escape is pressed.
        QTimer::singleShot(0, qApp, [&buttonsShown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            for (QAbstractButton *button : box->buttons())
                buttonsShown += button->isVisible() ? 1 : 0;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(showAlert(QStringLiteral("Which page?"),
                           QString(),
                           QStringLiteral("Convert"),
                           QStringLiteral("Compress"),
                           {},
                           AlertStyle::Informational,
                           nullptr,
                           AlertEscape::Dismisses),
                 kAlertDismissedReturn);
        QCOMPARE(buttonsShown, 2);

        // Clicking the second action still returns its own code; only Escape and closing count as
        // dismissal.
        QTimer::singleShot(0, qApp, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            box->buttons().at(1)->click();
        });
        QCOMPARE(showAlert(QStringLiteral("Which page?"),
                           QString(),
                           QStringLiteral("Convert"),
                           QStringLiteral("Compress"),
                           {},
                           AlertStyle::Informational,
                           nullptr,
                           AlertEscape::Dismisses),
                 kAlertSecondButtonReturn);
    }
};

ZV_TEST_MAIN(tst_MessageHUD)
#include "tst_MessageHUD.moc"
