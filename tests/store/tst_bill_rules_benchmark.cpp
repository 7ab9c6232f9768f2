#include "store/bill_rules.h"
#include "store/payment_grid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The look for the payments that pay the bills, over a log of a million records: it runs once the window
// shows, and after every change of the grid.
class TestBillRulesBenchmark final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void millionRecords();

private:
    static constexpr int Records = 1'000'000;
    static constexpr int Creditors = 200;
    static constexpr int Rules = 20;
    QTemporaryDir m_dir;
    PaymentGrid m_grid;
    QList<Bills::Rule> m_rules;
};

void TestBillRulesBenchmark::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString log = m_dir.filePath(QStringLiteral("db.db"));
    QByteArray bytes;
    bytes.reserve(qsizetype(Records) * 44);
    const QDate start(2006, 1, 1);
    for (int i = 0; i < Records; ++i) {
        const QDate day = start.addDays(i / 137);
        bytes += "Creditor " + QByteArray::number(i * 7 % Creditors) + '|' + day.toString(u"MM/dd/yyyy").toLatin1() +
                 "|12.34|C" + QByteArray::number(i) + "\r\n";
    }
    QFile file(log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(m_grid.loadFile(log).records, Records);
    for (int i = 0; i < Rules; ++i)
        m_rules.append({QStringLiteral("Creditor %1").arg(i * 10), Bills::Kind::Month, i + 1, 1, QDate(2020, 1, 1),
                        QString(), Bills::DefaultRemind});
}

void TestBillRulesBenchmark::millionRecords() {
    std::vector<std::vector<QDate>> dates;
    QList<Bills::Bill> bills;
    QBENCHMARK {
        dates = Bills::paymentDates(m_grid, m_rules);
        bills = Bills::bills(m_rules, dates, QDate(2026, 12, 13), true);
    }
    QCOMPARE(bills.size(), Rules);
    // Each creditor has a record every 200th row; those from December 2019 on count.
    for (const std::vector<QDate>& list : dates) {
        QVERIFY(!list.empty());
        QVERIFY(list.front() >= QDate(2019, 12, 1));
        QVERIFY(std::is_sorted(list.begin(), list.end()));
    }
}

QTEST_GUILESS_MAIN(TestBillRulesBenchmark)
#include "tst_bill_rules_benchmark.moc"
