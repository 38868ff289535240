#pragma once

// Drives the picker and editors through real input events and records what they announce.

#include "model/ZVNotifications.h"
#include "model/ZVTargetFormat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <memory>

#include "kit/ZVSegmentCell.h"

namespace zvtest {

struct Announcement
{
    QString name;
    QVariant object;
    ZVTargetFormat format() const { return object.value<ZVTargetFormat>(); }
};

// Records the format announcements (the group-list chatter of the picker is left out).
class AnnouncementRecorder : public QObject
{
public:
    AnnouncementRecorder()
    {
        connect(&ZVNotificationCenter::defaultCenter(),
                &ZVNotificationCenter::posted,
                this,
                [this](const QString &name, const QVariant &object) {
                    if (!name.contains(QLatin1String("GroupChanged")))
                        list.append({name, object});
                });
    }
    QList<Announcement> list;
};

// A shown window-sized view for the overlays to cover.
inline std::unique_ptr<QWidget> makeHost()
{
    auto host = std::make_unique<QWidget>();
    host->resize(1080, 720);
    host->show();
    return host;
}

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void click(QAbstractButton *button)
{
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
}

inline void clickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    settle();
}

inline void clickSegment(ZVSegmentCell *segments, int segment)
{
    QTest::mouseClick(
            segments, Qt::LeftButton, {}, segments->segmentFrame(segment).center().toPoint());
    settle();
}

// Opens the pop-up and clicks the item, so that the box reports it as the user's choice.
inline void choose(QComboBox *box, int index)
{
    QVERIFY(box && box->isVisible());
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(index, box->modelColumn(), list->rootIndex());
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentIndex(), index);
    settle();
}

// Types into a field and ends its editing as leaving it with Return does.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QVERIFY(field && field->isVisible());
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

} // namespace zvtest
