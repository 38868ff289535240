#pragma once

#include <QString>

class QObject;

// Fixed texts of widgets built in code or from .ui files are given as localisation keys in the
// dynamic property "locKey"; resolve() turns them into text after the widgets are built:
//   QLabel, QLineEdit             -> text
//   QAbstractButton               -> text
//   QAction                       -> text
//   QMenu, QGroupBox              -> title
//   QHeaderView                   -> one key per section (a string list), the header texts
//   any other widget              -> window title; for a QTabWidget page also its tab's label
// A key the string tables lack shows as itself; an empty key empties the text. The property is
// cleared once resolved: the key is not kept.
class LocKey
{
public:
    static constexpr const char *kPropertyName = "locKey";

    // Resolves the root and everything below it, including the actions of its widgets.
    static void resolve(QObject *root);
    // Sets the key on one object and resolves it at once.
    static void set(QObject *object, const QString &key);
    static QString text(const QString &key);
};
