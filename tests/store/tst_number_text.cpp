/*
 * Tests NumberText::leadingNumber, which reads the number at the start of a text and returns 0
 * when none is found, for both Unicode text and raw file bytes.
 */
#include "store/number_text.h"

#include <QTest>

// Amounts in the report and the minutes of the automatic shut-down are read by the same rule.
class TestNumberText final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void blanksBeforeTheNumber_data();
    void blanksBeforeTheNumber();
};

// The accepted form is an optional sign, digits and at most one decimal point; commas and
// exponents end the number.
void TestNumberText::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("amount") << "12.50" << 12.5;
    QTest::newRow("text after the number") << " 15 min" << 15.0;
    QTest::newRow("sign") << "-3.00" << -3.0;
    QTest::newRow("plus sign, no whole part") << "+.5" << 0.5;
    QTest::newRow("point without decimals") << "7." << 7.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
    QTest::newRow("no exponent") << "2e3" << 2.0;
    QTest::newRow("tab first") << "\t4" << 4.0;
    QTest::newRow("no number") << "n/a" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("blank between sign and digits") << "- 5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Past fifteen digits the decimal text still rounds to the nearest double.
    QTest::newRow("many digits") << "12345678901234567.25" << 12345678901234567.25;
    // A value past the double range gives 0 rather than infinity.
    QTest::newRow("too large for a double") << QString(400, u'9') << 0.0;
}

void TestNumberText::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(NumberText::leadingNumber(QStringView(text)), number);
    // Each case is checked on Latin-1 bytes too, and must give the same number as the string form.
    QCOMPARE(NumberText::leadingNumber(QByteArrayView(text.toLatin1())), number);
}

// A typed text may start with any white space; in the files only spaces and tabs lead a number.
void TestNumberText::blanksBeforeTheNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("typedNumber");
    QTest::addColumn<QByteArray>("inFile");
    QTest::addColumn<double>("fileNumber");
    QTest::newRow("spaces and tabs") << " \t 5" << 5.0 << QByteArray(" \t 5") << 5.0;
    // The byte form skips only spaces and tabs, so a leading no-break space or vertical tab gives
    // 0.
    QTest::newRow("no-break space") << "\u00a05" << 5.0
                                    << QByteArray("\xa0"
                                                  "5")
                                    << 0.0;
    QTest::newRow("vertical tab") << "\v5" << 5.0 << QByteArray("\v5") << 0.0;
    // The em space has no Latin-1 byte, so its file row is empty.
    QTest::newRow("em space") << "\u20035" << 5.0 << QByteArray() << 0.0;
}

void TestNumberText::blanksBeforeTheNumber() {
    QFETCH(QString, typed);
    QFETCH(double, typedNumber);
    QFETCH(QByteArray, inFile);
    QFETCH(double, fileNumber);
    QCOMPARE(NumberText::leadingNumber(QStringView(typed)), typedNumber);
    QCOMPARE(NumberText::leadingNumber(QByteArrayView(inFile)), fileNumber);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
