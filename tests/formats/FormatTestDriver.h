#pragma once

// Drives the picker and editors through real input events and records what they announce.

#include "model/ZVMedia.h"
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

// A compress task's source: one minute of 1280x720 H.264 at 30 fps and 4 Mbps in 50 MB.
inline ZVMedia compressSource(const QString &path = QStringLiteral("/videos/clip.mp4"))
{
    ZVMedia media;
    media.url = QUrl::fromLocalFile(path);
    media.duration = 60;
    media.fileSize = 50000000;
    ZVVideo video;
    video.videoResolution = QSizeF(1280, 720);
    video.frameRate = 30;
    video.bitRate = 4000000;
    video.encoder = QStringLiteral("h264");
    media.video = video;
    return media;
}

// A compress task's format for that source: MP4 at its own size, 24 fps and 2000 Kbps.
inline ZVTargetFormat compressFormat()
{
    ZVTargetFormat format(QStringLiteral("compress"), QStringLiteral("Compress"), {});
    format.videoFormat = QStringLiteral("mp4");
    format.videoResolution = QStringLiteral("1280x720");
    format.videoFrameRate = ZVFrameRate::FPS24;
    format.compressVideoBitRate = 2000000;
    format.compressMode = 0;
    return format;
}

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
