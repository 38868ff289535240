/*
 * resolve gathers the root, all its descendants and the actions of each widget, and visits each
 * object once. resolveOne reads the locKey property, sends header views to applyHeader and
 * everything else to applyText, then clears the property. Resolving a tree again therefore changes
 * only objects given a new key.
 */
#include "kit/LocKey.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Order matters: QLabel, QLineEdit, QAbstractButton, QMenu and QGroupBox are all QWidgets, so each
// must be tested before the final QWidget branch; QAction is not a widget.
void applyText(QObject *object, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(object)) {
        label->setText(text);
    } else if (auto *field = qobject_cast<QLineEdit *>(object)) {
        field->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        button->setText(text);
    } else if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        group->setTitle(text);
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        action->setText(text);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        widget->setWindowTitle(text);
        // A tab page sits in the tab widget's stack.
        auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        // indexOf gives -1 when the widget is not one of the tab widget's pages.
        if (tabs && tabs->indexOf(widget) >= 0)
            tabs->setTabText(tabs->indexOf(widget), text);
    }
}

void applyHeader(QHeaderView *header, const QStringList &keys)
{
    QAbstractItemModel *model = header->model();
    if (!model)
        return;
    // Only as many sections as both lists have are set: 5 keys on a 3-column header set 3, and 2
    // keys leave the third untouched.
    const int sections = std::min<int>(int(keys.size()), header->count());
    auto *tableWidget = qobject_cast<QTableWidget *>(header->parentWidget());
    for (int i = 0; i < sections; ++i) {
        const QString text = LocKey::text(keys[i]);
        // When the model stores the text the section is done; otherwise only a QTableWidget gets
        // the header-item fallback.
        if (model->setHeaderData(i, header->orientation(), text, Qt::DisplayRole) || !tableWidget)
            continue;
        // A table widget stores header texts only in header items, which may not exist yet.
        if (header->orientation() == Qt::Horizontal)
            tableWidget->setHorizontalHeaderItem(i, new QTableWidgetItem(text));
        else
            tableWidget->setVerticalHeaderItem(i, new QTableWidgetItem(text));
    }
}

void resolveOne(QObject *object)
{
    const QVariant value = object->property(LocKey::kPropertyName);
    if (!value.isValid())
        return;
    if (auto *header = qobject_cast<QHeaderView *>(object))
        applyHeader(header, value.toStringList());
    else
        applyText(object, LocKey::text(value.toString()));
    // Clearing the property makes later resolves skip this object.
    object->setProperty(LocKey::kPropertyName, QVariant());
}

} // namespace

QString LocKey::text(const QString &key)
{
    // An empty key returns an empty string and is never looked up.
    if (key.isEmpty())
        return QString();
    return qtTrId(key.toUtf8().constData());
}

void LocKey::set(QObject *object, const QString &key)
{
    // A null object is ignored.
    if (!object)
        return;
    object->setProperty(kPropertyName, key);
    resolveOne(object);
}

void LocKey::resolve(QObject *root)
{
    if (!root)
        return;
    QList<QObject *> objects{root};
    objects += root->findChildren<QObject *>();
    QSet<QObject *> seen;
    // Iterates by index because actions are appended to the list during the loop.
    for (int i = 0; i < objects.size(); ++i) {
        QObject *object = objects[i];
        // An action reached both as a child and through a widget's actions, or shared by several
        // widgets, is resolved only once.
        if (seen.contains(object))
            continue;
        seen.insert(object);
        resolveOne(object);
        // Actions added to a widget need not be its children.
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            for (QAction *action : widget->actions())
                objects.append(action);
        }
    }
}
