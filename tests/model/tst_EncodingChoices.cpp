#include "support/TestMain.h"

#include "model/ZVEncodingChoices.h"

class tst_EncodingChoices : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() { QCOMPARE(parseFrameRate(QStringLiteral("30000/1001")), 30); }
};

ZV_TEST_MAIN(tst_EncodingChoices)
#include "tst_EncodingChoices.moc"
