/*
 * Checks that LocKey turns a key stored in an object's property into displayed text. resolve walks
 * a whole window and fills its title, labels, buttons, menus, actions, tab titles and header
 * sections, while set applies one key at once. In both cases the key property is gone once
 * applied, and a key absent from the strings shows as itself.
 */
#include "support/TestMain.h"

#include "kit/LocKey.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The test relies on this key resolving to kKnownText in the loaded strings, and on kMissing
// having no entry.
const char *const kKnown = "LeftMenu.Main.Title.ConvertVideo";
const QString kKnownText = QStringLiteral("Convert Video");
const char *const kMissing = "Kit.Test.NoSuchKey";

// Tags an object with a key through the same property LocKey reads.
void key(QObject *o, const char *k)
{
    o->setProperty(LocKey::kPropertyName, QString::fromLatin1(k));
}

} // namespace

class tst_LocKey : public QObject
{
    Q_OBJECT
private slots:
    void walkerResolvesEveryKindOfControl()
    {
        QMainWindow window;
        auto *central = new QWidget;
        window.setCentralWidget(central);
        auto *label = new QLabel(QStringLiteral("placeholder"), central);
        auto *button = new QPushButton(central);
        auto *cleared = new QPushButton(QStringLiteral("old"), central);
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("x"));
        QAction *action = menu->addAction(QStringLiteral("y"));
        auto *loose = new QAction(&window); // not a child of the menu it sits in
        menu->addAction(loose);
        auto *tabs = new QTabWidget(central);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("tab"));
        auto *table = new QTableWidget(1, 3, central);
        key(&window, kKnown);
        key(label, kKnown);
        key(button, kMissing);
        // An empty key must blank the text rather than show itself, unlike a missing key.
        key(cleared, "");
        key(menu, kKnown);
        key(action, kMissing);
        key(loose, kKnown);
        // The key on a tab page is expected to land on that page's tab title in the QTabWidget,
        // not on the page itself.
        key(page, kKnown);
        // A header takes one key per section, in column order; the third column has no key and is
        // left unchecked.
        table->horizontalHeader()->setProperty(LocKey::kPropertyName,
                                               QStringList{kKnown, kMissing});

        LocKey::resolve(&window);

        QCOMPARE(window.windowTitle(), kKnownText);
        QCOMPARE(label->text(), kKnownText);
        QCOMPARE(button->text(), QString::fromLatin1(kMissing)); // a missing key shows itself
        QCOMPARE(cleared->text(), QString());
        QCOMPARE(menu->title(), kKnownText);
        QCOMPARE(action->text(), QString::fromLatin1(kMissing));
        QCOMPARE(loose->text(), kKnownText);
        QCOMPARE(tabs->tabText(0), kKnownText);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), kKnownText);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString::fromLatin1(kMissing));
        // The key is not kept.
        QVERIFY(!label->property(LocKey::kPropertyName).isValid());
        QVERIFY(!table->horizontalHeader()->property(LocKey::kPropertyName).isValid());
    }

    void settingOneKeyAppliesAtOnce()
    {
        QPushButton button(QStringLiteral("before"));
        LocKey::set(&button, QString::fromLatin1(kKnown));
        QCOMPARE(button.text(), kKnownText);
        // set does not leave the key behind either, so the following resolve finds nothing to
        // redo.
        QVERIFY(!button.property(LocKey::kPropertyName).isValid());
        // Widgets without a key are left alone by the walker.
        LocKey::resolve(&button);
        QCOMPARE(button.text(), kKnownText);
    }
};

ZV_TEST_MAIN(tst_LocKey)
#include "tst_LocKey.moc"
