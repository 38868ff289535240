/*
 * Tests that the folder chooser opens a directory-only, writable file dialog set up from its
 * request, and that it returns the picked folder on accept or nothing on cancel. Before the
 * blocking chooseFolder call, the test arms a zero-delay timer. Its callback runs inside the
 * dialog's modal loop, checks how the dialog was set up, records the result through a pointer to a
 * local flag, and then closes the dialog.
 */
#include "support/TestMain.h"

#include "kit/FileDialogFolderChooser.h"

#include <QFileDialog>
#include <QTimer>

class tst_FileDialogFolderChooser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // Answers the dialog once it is up: checks how it was set up, then accepts or rejects it.
    void answerDialog(const QString &chosen, bool accept, bool *checked)
    {
        // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
        // chooseFolder starts, so the lambda finds the dialog while the caller is still blocked.
        QTimer::singleShot(0, this, [this, chosen, accept, checked] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                // If no modal file dialog is up yet, the same check is armed again for the next
                // pass of the event loop, and this repeats until one appears.
                answerDialog(chosen, accept, checked);
                return;
            }
            *checked = dialog->fileMode() == QFileDialog::Directory
                       && dialog->testOption(QFileDialog::ShowDirsOnly)
                       && !dialog->testOption(QFileDialog::ReadOnly)
                       && dialog->directory().absolutePath() == m_root.path()
                       && dialog->windowTitle() == QLatin1String("Pick the output folder")
                       && dialog->labelText(QFileDialog::Accept) == QLatin1String("Grant");
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->selectFile(chosen);
            static_cast<QDialog *>(dialog)->accept();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Creates the folder that the answering callback selects in the dialog.
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("chosen"))));
    }

    void userAnswersTheQuestion_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void userAnswersTheQuestion()
    {
        QFETCH(bool, accept);
        FileDialogFolderChooser chooser;
        const QString chosen = m_root.filePath(QStringLiteral("chosen"));
        bool checked = false;
        answerDialog(chosen, accept, &checked);
        const std::optional<QString> answer = chooser.chooseFolder(
                {m_root.path(), QStringLiteral("Pick the output folder"), QStringLiteral("Grant")});
        // checked stays false if the callback never ran or if any dialog setting differs from the
        // request.
        QVERIFY(checked);
        // A cancelled dialog must give nullopt, not an empty path.
        QCOMPARE(answer, accept ? std::optional<QString>(chosen) : std::nullopt);
    }
};

ZV_TEST_MAIN(tst_FileDialogFolderChooser)
#include "tst_FileDialogFolderChooser.moc"
