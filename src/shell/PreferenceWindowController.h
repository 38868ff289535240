#pragma once

#include <QDialog>

class PreferenceGeneralVC;

// The preferences window. It is made on the first request and kept for the rest of the run;
// every later request shows the same window again, as the user left it.
class PreferenceWindowController : public QDialog
{
    Q_OBJECT
public:
    // Shows (and on the first call makes) the one preferences window. The menu's and the main
    // screen's settings actions call this.
    static PreferenceWindowController *showPreferences(QWidget *parent = nullptr);
    // The window once made, else nothing.
    static PreferenceWindowController *instance();

    explicit PreferenceWindowController(QWidget *parent = nullptr);

    PreferenceGeneralVC *generalPane() const { return m_generalPane; }

private:
    void centreOnScreen();

    PreferenceGeneralVC *m_generalPane;
};
