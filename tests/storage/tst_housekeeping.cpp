/*
 * Qt Test cases for Housekeeping, whose tick Timer1_Timer, as these cases drive it, enables the
 * add-entry actions from the entry boxes, asks the program to exit after the shut-down minutes and
 * stores the data file once at the start of the year. housekeeping() builds the object lazily, so
 * each case sets preferences and the clock first; Housekeeping then works on m_prefs, m_grid and
 * m_storage by reference. Most cases call Timer1_Timer directly after setting the clock, and only
 * timerRunsTheTicks waits for the real timer. cleanup checks that every scripted prompt was used.
 */
#include "app/housekeeping.h"
#include "app/storage_commands.h"
#include "prefs/pref_items.h"
#include "store/payment_grid.h"

#include "scripted.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {

// The data file every case starts from; expectNothingStored compares the file on disk against
// these exact bytes.
const QByteArray ThreeRecords = "Visa|12/02/2026|5.00|A\r\n"
                                "Bank|12/03/2026|12.00|B\r\n"
                                "Water|12/04/2026|30.10|C\r\n";

// Changes only the modification time; opening ReadWrite creates a missing file, so callers write
// the content first.
void stamp(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // setFileTime needs the file open, which is why the file is opened above.
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

class TestHousekeeping final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void timerRunsTheTicks();
    void addEntriesFollowTheBoxes();
    void shutDownAtTheMinute_data();
    void shutDownAtTheMinute();
    void shutDownEndsTheTickAtOnce();
    void yearStartStorage();
    void yearStartStorageDoneAlready_data();
    void yearStartStorageDoneAlready();
    void yearStartStorageKeepsOlderRecords();
    void yearStartStorageThatFailsLosesNothing();
    void refresh_data();
    void refresh();

private:
    Housekeeping& housekeeping();
    void setToday(const QDate& date, const QTime& time = QTime(10, 0)) { m_program->clock.set({date, time}); }
    void expectNothingStored();

    std::unique_ptr<TestProgram> m_program;
    PrefItems m_prefs;
    std::unique_ptr<PaymentGrid> m_grid;
    std::unique_ptr<StorageCommands> m_storage;
    std::unique_ptr<QComboBox> m_combo;
    std::unique_ptr<QLineEdit> m_amount;
    std::unique_ptr<QLineEdit> m_confirmation;
    std::unique_ptr<Housekeeping> m_housekeeping;
    // The two add-entry actions whose enabled state the tick sets from the boxes and the list.
    QAction m_creditorEntry{"&Creditor"};
    QAction m_recordEntry{"&Record"};
};

void TestHousekeeping::init() {
    m_program = std::make_unique<TestProgram>();
    // No preferences record: what the window's load presets.
    m_prefs = PrefItems();
    // Keys 0 to 12 all "0", so every switch starts off until a case sets one.
    for (int k = 0; k <= 12; ++k)
        m_prefs[k] = "0";
    m_program->writeData("db.db", ThreeRecords);
    m_grid = std::make_unique<PaymentGrid>();
    m_grid->loadFile(m_program->dataFile("db.db"));
    m_storage =
        std::make_unique<StorageCommands>(*m_grid, ProgramFiles(m_program->folder()), m_prefs, m_program->services);
    m_combo = std::make_unique<QComboBox>();
    m_combo->setEditable(true);
    m_combo->addItems({"Visa", "Water", "Bank"});
    // The items are added first and the edit text is then emptied, so no creditor is typed at the
    // start.
    m_combo->setEditText(QString());
    m_amount = std::make_unique<QLineEdit>();
    m_confirmation = std::make_unique<QLineEdit>();
    // 4 March 2027 is outside January, so the year-start storage stays quiet unless a case moves
    // the clock.
    setToday(QDate(2027, 3, 4));
}

void TestHousekeeping::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    // Housekeeping holds references to the storage commands and the grid, so it is destroyed
    // before them.
    m_housekeeping.reset();
    m_storage.reset();
    m_grid.reset();
    m_program.reset();
}

Housekeeping& TestHousekeeping::housekeeping() {
    // Built on first use only, so preferences and clock set before the first call are the ones it
    // starts with.
    if (!m_housekeeping) {
        m_housekeeping = std::make_unique<Housekeeping>(
            m_program->services, m_prefs, *m_grid, *m_storage,
            Housekeeping::EntryBoxes{m_combo.get(), m_amount.get(), m_confirmation.get()});
        m_housekeeping->setAddEntries(&m_creditorEntry, &m_recordEntry);
        // The load time is the clock at construction, which is what shutDownAtTheMinute counts its
        // minutes from.
        m_housekeeping->noteLoadTime(m_program->clock.now());
    }
    return *m_housekeeping;
}

void TestHousekeeping::expectNothingStored() {
    // The data file is untouched and row 3 of the grid still holds Water.
    QCOMPARE(m_program->readData("db.db"), ThreeRecords);
    QCOMPARE(m_grid->cell(3, PaymentGrid::Creditor), QStringLiteral("Water"));
    QStringList files = QDir(m_program->folder() + "/data").entryList(QDir::Files);
    // lastSv.dat may be written by the case itself, so only other new files count as stored.
    files.removeAll("lastSv.dat");
    QCOMPARE(files, QStringList{"db.db"});
}

void TestHousekeeping::timerRunsTheTicks() {
    housekeeping();
    // A 500 ms interval, so the 2000 ms wait below allows about four real ticks.
    QCOMPARE(housekeeping().timer().interval(), 500);
    QVERIFY(housekeeping().timer().isActive());
    m_combo->setEditText("New creditor");
    m_creditorEntry.setEnabled(false);
    // The creditor action is switched off by hand and must be switched on again by a real tick,
    // since the typed name is not in the list.
    QTRY_VERIFY_WITH_TIMEOUT(m_creditorEntry.isEnabled(), 2000);
}

void TestHousekeeping::addEntriesFollowTheBoxes() {
    // The rule's cases are tabled with the rule; here the boxes and the list are what is read.
    m_combo->setEditText("Bank");
    m_amount->setText("5.00");
    m_confirmation->setText("A-1");
    housekeeping().Timer1_Timer();
    QVERIFY(!m_creditorEntry.isEnabled());
    QVERIFY(m_recordEntry.isEnabled());
    // "bank" counts as a new creditor, so the list is matched case-sensitively; with no
    // confirmation the record action goes off.
    m_combo->setEditText("bank");
    m_confirmation->clear();
    housekeeping().Timer1_Timer();
    QVERIFY(m_creditorEntry.isEnabled());
    QVERIFY(!m_recordEntry.isEnabled());
}

void TestHousekeeping::shutDownAtTheMinute_data() {
    QTest::addColumn<QTime>("loaded");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QTime>("early");
    QTest::addColumn<QTime>("due");
    // Seconds of the load time are dropped: loaded 10:20:30 plus 10 minutes is due at 10:30:00,
    // and 10:29:59 is still early.
    QTest::newRow("10:20 for 10") << QTime(10, 20, 30) << "10" << QTime(10, 29, 59) << QTime(10, 30);
    // 10:55 plus 10 minutes crosses the hour to 11:05.
    QTest::newRow("across the hour") << QTime(10, 55) << "10" << QTime(11, 4, 59) << QTime(11, 5);
}

void TestHousekeeping::shutDownAtTheMinute() {
    QFETCH(QTime, loaded);
    QFETCH(QString, minutes);
    QFETCH(QTime, early);
    QFETCH(QTime, due);
    m_prefs[PrefItems::Shut] = "1";
    m_prefs[PrefItems::ShTm] = minutes;
    setToday(QDate(2027, 3, 4), loaded);
    housekeeping();
    setToday(QDate(2027, 3, 4), early);
    housekeeping().Timer1_Timer();
    QVERIFY(!m_program->exit.requested());
    setToday(QDate(2027, 3, 4), due);
    housekeeping().Timer1_Timer();
    QVERIFY(m_program->exit.requested());
    // After asking to exit, the timer stops so no further tick runs.
    QVERIFY(!housekeeping().timer().isActive());
}

void TestHousekeeping::shutDownEndsTheTickAtOnce() {
    // N = 0 in January: the program ends at its first tick, and no storage starts on the way out.
    m_prefs[PrefItems::Shut] = "1";
    // An empty minute count acts as 0, per the comment above.
    m_prefs[PrefItems::ShTm] = "";
    m_prefs[PrefItems::Jan1] = "1";
    setToday(QDate(2027, 1, 2));
    housekeeping().Timer1_Timer();
    QVERIFY(m_program->exit.requested());
    // Jan1 is on and the date is in January, yet the exit comes first and no storage starts.
    QVERIFY(!housekeeping().annualStorageDone());
    expectNothingStored();
}

void TestHousekeeping::yearStartStorage() {
    m_prefs[PrefItems::Jan1] = "1";
    m_prefs[PrefItems::UsYr] = "1";
    // 2 January 2027, with UsYr on, gives the storage name 01-02-2027.db seen below.
    setToday(QDate(2027, 1, 2));
    // One Ok for the information message that reports the storage.
    m_program->prompter.expect(Prompt::Answer::Ok);
    housekeeping().Timer1_Timer();

    QCOMPARE(m_program->prompter.texts(), QStringList{"Data Base Stored as\r\n01-02-2027.db"});
    QCOMPARE(m_program->prompter.messages().first().title, QStringLiteral("Jan 1 Storage"));
    QCOMPARE(m_program->prompter.messages().first().icon, Prompt::Icon::Information);
    QCOMPARE(m_program->readData("01-02-2027.db"), ThreeRecords);
    QCOMPARE(m_program->readData("lastSv.dat"), QByteArray("01-02-2027\r\n"));
    // The stored data leaves db.db behind: the file is gone and the grid holds no records.
    QVERIFY(!QFile::exists(m_program->dataFile("db.db")));
    // The records are gone from the grid; the header and the rows stay.
    for (int row = 1; row < m_grid->rows(); ++row)
        QVERIFY(!m_grid->holdsRecord(row));
    // The grid keeps its design row count and header after the records go.
    QCOMPARE(m_grid->rows(), PaymentGrid::DesignRows);
    QCOMPARE(m_grid->headerData(PaymentGrid::Creditor, Qt::Horizontal).toString(), QStringLiteral("Creditor"));
    QVERIFY(housekeeping().annualStorageDone());

    // Once per run: the next tick stores nothing.
    housekeeping().Timer1_Timer();
    QCOMPARE(m_program->prompter.messages().size(), 1);
}

void TestHousekeeping::yearStartStorageDoneAlready_data() {
    QTest::addColumn<QString>("Jan1");
    QTest::addColumn<QDate>("lastStored");
    QTest::addColumn<QDate>("today");
    // The marker is dated 2 January and today is 3 January, so this year's storage has already
    // been done.
    QTest::newRow("second run on 3 January") << "1" << QDate(2027, 1, 2) << QDate(2027, 1, 3);
    // A January storage counts for February as well.
    QTest::newRow("february after a january storage") << "1" << QDate(2027, 1, 2) << QDate(2027, 2, 10);
    QTest::newRow("switched off") << "0" << QDate() << QDate(2027, 1, 2);
    // "<preset>" keeps init's "0" for Jan1, as when there is no preferences record.
    QTest::newRow("no preferences record") << "<preset>" << QDate() << QDate(2027, 1, 2);
    // March is outside the storage months even with Jan1 on and no marker.
    QTest::newRow("march") << "1" << QDate() << QDate(2027, 3, 1);
}

void TestHousekeeping::yearStartStorageDoneAlready() {
    QFETCH(QString, Jan1);
    QFETCH(QDate, lastStored);
    QFETCH(QDate, today);
    // The preset row leaves init's value in place.
    if (Jan1 != "<preset>")
        m_prefs[PrefItems::Jan1] = Jan1;
    // Rows without a date have no lastSv.dat at all.
    if (lastStored.isValid()) {
        m_program->writeData("lastSv.dat", "01-02-2027\r\n");
        stamp(m_program->dataFile("lastSv.dat"), QDateTime(lastStored, QTime(9, 0)));
    }
    setToday(today);
    housekeeping().Timer1_Timer();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    expectNothingStored();
}

void TestHousekeeping::yearStartStorageKeepsOlderRecords() {
    // A fixed storage name, last year's storage under it, and last January's lastSv.dat.
    m_prefs[PrefItems::Jan1] = "1";
    // JanN gives a fixed storage name instead of the date.
    m_prefs[PrefItems::JanN] = "archive";
    const QByteArray lastYear = "Old|01/10/2025|1.00|X\r\n";
    m_program->writeData("archive.db", lastYear);
    m_program->writeData("lastSv.dat", "01-02-2026\r\n");
    // Dated last January, so it does not count as this year's storage.
    stamp(m_program->dataFile("lastSv.dat"), QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    setToday(QDate(2027, 1, 2));
    m_program->prompter.expect(Prompt::Answer::Ok);
    housekeeping().Timer1_Timer();
    // archive.db is taken by last year's records, so the new storage goes to "archive (2).db".
    QCOMPARE(m_program->prompter.texts(), QStringList{"Data Base Stored as\r\narchive (2).db"});
    QCOMPARE(m_program->readData("archive.db"), lastYear);
    QCOMPARE(m_program->readData("archive (2).db"), ThreeRecords);
    QVERIFY(!QFile::exists(m_program->dataFile("db.db")));
}

void TestHousekeeping::yearStartStorageThatFailsLosesNothing() {
    m_prefs[PrefItems::Jan1] = "1";
    m_prefs[PrefItems::UsYr] = "1";
    // Root ignores a read-only folder; a folder standing where the copy goes stops the copy for anyone.
    QVERIFY(QDir().mkpath(m_program->dataFile("01-02-2027.db")));
    setToday(QDate(2027, 1, 2));
    m_program->prompter.expect(Prompt::Answer::Ok);
    housekeeping().Timer1_Timer();
    // The failed copy shows this error once and leaves the data in place.
    QCOMPARE(m_program->prompter.texts(), QStringList{"Error creating File"});
    QCOMPARE(m_program->prompter.messages().first().title, QStringLiteral("Disk Access Error 01"));
    QCOMPARE(m_program->readData("db.db"), ThreeRecords);
    // Row 3 still holds Water, so the grid kept its records as well as the file.
    QCOMPARE(m_grid->cell(3, PaymentGrid::Creditor), QStringLiteral("Water"));
    // No date is recorded, so the next start tries again; this run does not try twice.
    QVERIFY(!QFile::exists(m_program->dataFile("lastSv.dat")));
    housekeeping().Timer1_Timer();
    QCOMPARE(m_program->prompter.messages().size(), 1);
}

void TestHousekeeping::refresh_data() {
    QTest::addColumn<bool>("restoreOnTop");
    QTest::addColumn<int>("putOnTop");
    // Without the on-top flag, a save applies the preferences and leaves the window's on-top state
    // alone.
    QTest::newRow("saved") << false << 0;
    // With the flag, the first save also puts the window back on top once.
    QTest::newRow("saved, back on top") << true << 1;
}

void TestHousekeeping::refresh() {
    QFETCH(bool, restoreOnTop);
    QFETCH(int, putOnTop);
    int onTopCalls = 0;
    int applyCalls = 0;
    housekeeping().setWindowActions([&] { ++onTopCalls; }, [&] { ++applyCalls; });
    // Set before the save so preferencesSaved reads it.
    housekeeping().setRestoreOnTop(restoreOnTop);
    housekeeping().preferencesSaved();
    QCOMPARE(onTopCalls, putOnTop);
    QCOMPARE(applyCalls, 1);
    // The save clears the flag, which is why the second save below makes no extra on-top call.
    QVERIFY(!housekeeping().restoreOnTop());
    // Back on top once only: the next save applies the preferences again and leaves the band alone.
    housekeeping().preferencesSaved();
    QCOMPARE(onTopCalls, putOnTop);
    QCOMPARE(applyCalls, 2);
}

QTEST_MAIN(TestHousekeeping)
#include "tst_housekeeping.moc"
