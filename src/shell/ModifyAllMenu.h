#pragma once

#include "model/ZVTargetFormat.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class EditAudioFormatVC;
class EditVideoFormatVC;
class MainViewController;
class SelectFormatVC;

// The footer's Modify All: a small menu that offers the format picker for every selected task of
// the page, and the editor of the one format they all share. The picker and the editors are made
// once, in their general mode, and shown over the main screen; the page's screen applies what
// they announce. The compress page has no Modify All.
class ModifyAllMenu : public QObject
{
    Q_OBJECT
public:
    explicit ModifyAllMenu(MainViewController &main, QObject *parent = nullptr);
    ~ModifyAllMenu() override;

    // Pops the menu up at the button when the page has a task that may still change its format.
    void showModifyAllMenu(QWidget *sender);
    // Fills the menu for the page and selection as they are now; run each time it opens.
    void rebuildModifyAllMenu(QMenu *menu);
    void showGeneralFormatSelector();
    void showGeneralFormatEditor();

    // True when no two formats differ in what they encode (names and groups aside).
    static bool allFormatsEqual(const QList<ZVTargetFormat> &formats);

    QMenu *modifyAllMenu() const { return m_modifyAllMenu; }
    QAction *selectFormatAction() const { return m_selectFormatAction; }
    QAction *editFormatAction() const { return m_editFormatAction; }
    SelectFormatVC *selectFormatVC() const { return m_selectFormatVC; }
    EditVideoFormatVC *editFormatVC() const { return m_editFormatVC; }
    EditAudioFormatVC *editAudioFormatVC() const { return m_editAudioFormatVC; }

private:
    QList<ZVTargetFormat> selectedFormats() const;
    EditVideoFormatVC &videoEditor();
    EditAudioFormatVC &audioEditor();

    MainViewController &m_main;
    QPointer<QMenu> m_modifyAllMenu;
    QPointer<QAction> m_selectFormatAction;
    QPointer<QAction> m_editFormatAction;
    SelectFormatVC *m_selectFormatVC = nullptr;
    EditVideoFormatVC *m_editFormatVC = nullptr;
    EditAudioFormatVC *m_editAudioFormatVC = nullptr;
};
