/*
 * Checks that PaymentFilter, a filtered view over a PaymentGrid, shows exactly the grid rows that
 * a PaymentMatcher built from the same query accepts, and that its row mapping runs both ways.
 * init loads sixty records. keepsInStepWithTheGrid then changes the grid three hundred times at
 * random and compares the filter with a fresh scan after each step. A QAbstractItemModelTester
 * watches the filter throughout for model-signal mistakes.
 */
#include "store/payment_filter.h"
#include "store/payment_grid.h"
#include "store/sort_keys.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The filter's rows stay those a fresh look at the grid would find, through every change of the grid.
class TestPaymentFilter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keepsInStepWithTheGrid_data();
    void keepsInStepWithTheGrid();
    void persistentPlacesFollowASort();
    void creditorsOnce();

private:
    // The grid rows a filter made afresh shows.
    std::vector<int> expected(const PaymentQuery& query) const;
    std::vector<int> actual() const;

    QTemporaryDir m_dir;
    std::unique_ptr<PaymentGrid> m_grid;
    std::unique_ptr<PaymentFilter> m_filter;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestPaymentFilter::init() {
    QByteArray log;
    // Creditors repeat every four records, two of them differing only in case. For record i the
    // amount is i*3 mod 50 plus .25 and the confirmation is C followed by i; for example, i = 17
    // gives visa, 1.25 and C17.
    const char* creditors[] = {"Visa", "visa", "Bank", "City Water"};
    for (int i = 0; i < 60; ++i)
        log += QByteArray(creditors[i % 4]) + "|0" + QByteArray::number(i % 9 + 1) + "/1" + QByteArray::number(i % 7) +
               "/2026|" + QByteArray::number(i * 3 % 50) + ".25|C" + QByteArray::number(i) + "\r\n";
    const QString path = m_dir.filePath(QStringLiteral("db.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(log);
    file.close();
    m_grid = std::make_unique<PaymentGrid>();
    m_filter = std::make_unique<PaymentFilter>(*m_grid);
    // The tester is attached before the load, so the signals of the load itself are checked too.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_filter.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_grid->loadFile(path).records, 60);
}

void TestPaymentFilter::cleanup() {
    // Destroyed in reverse order of dependency: the tester refers to the filter, and the filter to
    // the grid.
    m_tester.reset();
    m_filter.reset();
    m_grid.reset();
}

std::vector<int> TestPaymentFilter::expected(const PaymentQuery& query) const {
    std::vector<int> rows;
    // With no query, every grid row from 1 on counts, empty rows included.
    if (query.isEmpty()) {
        for (int row = 1; row < m_grid->rows(); ++row)
            rows.push_back(row);
        return rows;
    }
    const PaymentMatcher matcher(query);
    for (int row = 1; row < m_grid->rows(); ++row) {
        if (matcher.matches(*m_grid, row))
            rows.push_back(row);
    }
    return rows;
}

// Gives an empty list as soon as a shown row does not map back to itself, so the comparison with
// expected fails.
std::vector<int> TestPaymentFilter::actual() const {
    std::vector<int> rows;
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        rows.push_back(m_filter->gridRow(row));
        // Each shown row maps to its grid row and back.
        if (m_filter->viewRow(rows.back()) != row)
            return {};
    }
    return rows;
}

void TestPaymentFilter::keepsInStepWithTheGrid_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("creditor");
    QTest::addColumn<double>("least");
    QTest::newRow("no query") << ""
                              << "" << -1.0;
    QTest::newRow("text") << "VISA"
                          << "" << -1.0;
    QTest::newRow("creditor exactly") << ""
                                      << "visa" << -1.0;
    QTest::newRow("amount and text") << "c1"
                                     << "" << 20.0;
}

// Records added, set, removed, put back, sorted and compacted at random; after each step the rows shown are
// those a fresh filter finds.
void TestPaymentFilter::keepsInStepWithTheGrid() {
    QFETCH(QString, text);
    QFETCH(QString, creditor);
    QFETCH(double, least);
    PaymentQuery query;
    query.text = text;
    query.creditor = creditor;
    // A negative least in the data means no lower bound on the amount.
    if (least >= 0)
        query.least = least;
    m_filter->setQuery(query);
    QCOMPARE(actual(), expected(query));
    // The fixed seed gives the same three hundred steps on every run.
    QRandomGenerator random(7);
    const QStringList names = {"Visa", "visa", "Bank", "Gas"};
    std::vector<PaymentGrid::TakenRow> taken;
    for (int step = 0; step < 300; ++step) {
        // A grid row from 1 to rows() - 1, since bounded gives 0 to rows() - 2.
        const int row = 1 + int(random.bounded(m_grid->rows() - 1));
        switch (random.bounded(6)) {
        case 0:
            // Taken records are kept on a stack and put back last first.
            taken.push_back(m_grid->takeRecord(row));
            break;
        case 1:
            if (!taken.empty()) {
                m_grid->putBack(taken.back());
                taken.pop_back();
            }
            break;
        case 2:
            // Any of the four record columns, Date and Payment included, may receive a name.
            m_grid->setCell(row, int(random.bounded(4)), names.at(int(random.bounded(4))));
            break;
        case 3:
            m_grid->sortRows(int(random.bounded(4)), random.bounded(2) == 0, SortKind::Numeric);
            // Sort and compaction form one step, with no comparison between them.
            m_grid->CompactGridRows();
            break;
        case 4:
            m_grid->addRows(1);
            m_grid->setCell(m_grid->rows() - 1, 0, names.at(int(random.bounded(4))));
            m_grid->setCell(m_grid->rows() - 1, 2, QString::number(random.bounded(50)));
            break;
        default:
            m_grid->removeGridRow(row);
            break;
        }
        QCOMPARE(actual(), expected(query));
    }
    // With no query, shownRecords counts records, not the grid rows the filter shows.
    QCOMPARE(m_filter->shownRecords(), query.isEmpty() ? m_grid->recordCount() : int(expected(query).size()));
}

void TestPaymentFilter::persistentPlacesFollowASort() {
    PaymentQuery query;
    query.text = QStringLiteral("Visa");
    m_filter->setQuery(query);
    // Filter row 3, column 3; the persistent index must still point at the same record's
    // confirmation after the grid is reordered under it.
    const QPersistentModelIndex held = m_filter->index(3, 3);
    const QString confirmation = held.data().toString();
    m_grid->sortRows(PaymentGrid::Confirmation, false, SortKind::Text);
    QVERIFY(held.isValid());
    QCOMPARE(held.data().toString(), confirmation);
    QCOMPARE(actual(), expected(query));
}

void TestPaymentFilter::creditorsOnce() {
    // Each creditor name appears once, sorted, with names that differ only in case kept apart.
    QCOMPARE(creditorsOf(*m_grid), (QStringList{"Bank", "City Water", "Visa", "visa"}));
}

QTEST_GUILESS_MAIN(TestPaymentFilter)
#include "tst_payment_filter.moc"
