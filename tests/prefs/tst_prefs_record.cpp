/*
 * Checks how the preferences record is built, scrambled into the settings store, read back by
 * position into numbered slots, and read back by key for the dialog. Each test gets a fresh
 * TestProgram in init, and its settings store and prompter are shared by the calls under test.
 * Cleanup fails the test if any expected prompt went unanswered. Records are written either
 * through SavePreferences from a PrefItems, or, when hand-made, as '|'-joined items passed to
 * Preferences::storeRecord. They are read back through LoadPreferences, which fills slots 1 to 18,
 * or through Preferences::keyedItems over readItems.
 */
#include "platform/settings_store.h"
#include "prefs/preferences.h"
#include "store/scramble.h"
#include "store/text_codec.h"

#include "fakes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A record of the given items as the program stores it.
void storeItems(SettingsStore& store, const QStringList& items, bool endMark = true) {
    // Items are joined with the record's separator. The end mark is added only when asked, so the
    // "no end mark" row can show that the reader copes without it.
    QString plain = items.join(u'|');
    if (endMark)
        plain += QChar(Preferences::EndMark);
    // A failing QVERIFY here returns from this helper only; the failure is recorded, but the
    // calling test still runs on.
    QVERIFY(Preferences::storeRecord(store, plain));
}

// Each item is its proper key followed by its 1-based position, for example "Jan1=1" first and
// "1asdrtyuh=18" last, so each loaded slot shows which item landed in it.
QStringList fullItems() {
    QStringList items;
    for (int i = 0; i < Preferences::ItemCount; ++i)
        items.append(Preferences::keys().at(i) + QString::number(i + 1));
    return items;
}

} // namespace

class TestPrefsRecord final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void recordOfTheDesignDefaults();
    void roundTrip();
    void storedBytesZeroTenThirteenComeBack();
    void reading_data();
    void reading();
    void emptyPasswordLeavesTheCutKey();
    void minutesRule_data();
    void minutesRule();
    void valuesThatWouldBreakTheRecord_data();
    void valuesThatWouldBreakTheRecord();
    void unwritableStoreKeepsTheOldRecord();
    void keyedItemsStopAtANonNumber_data();
    void keyedItemsStopAtANonNumber();

private:
    // Rebuilt for every test in init, so no stored record carries over from one test to the next.
    std::unique_ptr<TestProgram> m_program;
};

void TestPrefsRecord::init() {
    m_program = std::make_unique<TestProgram>();
}

void TestPrefsRecord::cleanup() {
    // Every prompt a test told the prompter to expect must have been answered by now.
    QCOMPARE(m_program->prompter.pending(), 0);
    m_program.reset();
}

void TestPrefsRecord::recordOfTheDesignDefaults() {
    PrefItems values = PrefItems::designDefaults();
    // A fixed backup folder makes the MBKF item of the expected record known.
    values.setText(PrefItems::MBKF, QStringLiteral("C:\\My Documents\\"));
    // buildRecord gives an optional, and the design defaults must yield a record.
    const std::optional<QString> record = Preferences::buildRecord(values);
    QVERIFY(record);
    // Eighteen items in fixed order, each a key and its value, with no trailing separator and the
    // end mark last. NoFo 255 and SiFo 49152 are the default colours written as decimal numbers.
    QCOMPARE(*record, QStringLiteral("Jan1=1|UsYr=1|JanN=|MnBK=1|MBKF=C:\\My Documents\\|DBdl=0|Shut=0|ShTm=10|"
                                     "Dupl=1|NPas=0|ontp=1|Nprf=0|Pass=0|Aids=1|NoFo=255|SiFo=49152|PssL=0|"
                                     "1asdrtyuh=\x02"));
    // Scrambled under the preferences key, end mark included, as one byte array.
    QVERIFY(Preferences::storeRecord(m_program->settings, *record));
    // The whole record lives in one value under this section and key.
    const QByteArray stored = m_program->settings.value(QStringLiteral("Quorvane"), QStringLiteral("RegMask"));
    // toLatin1 is enough here because every character of this record is below 256.
    QCOMPARE(stored, ScrambleText(record->toLatin1(), PreferencesKey()));
}

void TestPrefsRecord::roundTrip() {
    PrefItems values = PrefItems::designDefaults();
    // Each kind of item is moved off its default: states, free texts, a negative colour, a colour
    // with its own bits, and a password with characters outside ASCII.
    values.setState(PrefItems::Jan1, 0);
    values.setText(PrefItems::JanN, QStringLiteral("Payments 2025"));
    values.setText(PrefItems::MBKF, QStringLiteral("D:\\Backups\\db.bak"));
    values.setState(PrefItems::Shut, 1);
    values.setText(PrefItems::ShTm, QStringLiteral("45"));
    values.setState(PrefItems::Aids, 1);
    values.setColour(PrefItems::NoFo, -1);
    // 0x00C0FF is 49407 in decimal, the form in which the record keeps colours.
    values.setColour(PrefItems::SiFo, 0x00C0FF);
    values.setState(PrefItems::PssL, 1);
    values.setPassword(QStringLiteral("Fünf €uros"));
    QVERIFY(SavePreferences(m_program->settings, values));

    // Slot 0 gets a value that loading must leave alone, since loading only fills slots 1 to 18.
    PrefItems items;
    items[0] = QStringLiteral("untouched");
    LoadPreferences(m_program->settings, items);
    QCOMPARE(items[0], QStringLiteral("untouched"));
    const QStringList expected = {QStringLiteral("0"),
                                  QStringLiteral("1"),
                                  QStringLiteral("Payments 2025"),
                                  QStringLiteral("1"),
                                  QStringLiteral("D:\\Backups\\db.bak"),
                                  QStringLiteral("0"),
                                  QStringLiteral("1"),
                                  QStringLiteral("45"),
                                  QStringLiteral("1"),
                                  QStringLiteral("0"),
                                  QStringLiteral("1"),
                                  QStringLiteral("0"),
                                  QStringLiteral("0"),
                                  QStringLiteral("1"),
                                  QStringLiteral("-1"),
                                  QStringLiteral("49407"),
                                  QStringLiteral("1"),
                                  QStringLiteral("tyuh=Fünf €uros")};
    // Slots 1 to 18 hold the values in record order. Each slot holds its item with the first five
    // characters dropped, so slot 18 keeps the leftover "tyuh=" of its key before the password.
    for (int k = 1; k <= 18; ++k)
        QCOMPARE(items[k], expected.at(k - 1));
    // password() gives the password without that leftover, and isOn reads the 0/1 state slots.
    QCOMPARE(items.password(), QStringLiteral("Fünf €uros"));
    QVERIFY(items.isOn(PrefItems::PssL));
    QVERIFY(!items.isOn(PrefItems::Jan1));

    // By key, in record order, the way the preferences dialog reads it back.
    PrefItems byKey;
    // keyedItems fills byKey by matching each item's key and returns the slots it applied, in
    // record order.
    const QList<PrefItems::Slot> keyed = Preferences::keyedItems(Preferences::readItems(m_program->settings), byKey);
    QCOMPARE(keyed.size(), 18);
    for (int i = 0; i < 18; ++i)
        QCOMPARE(keyed.at(i), PrefItems::Slot(i + 1));
    QCOMPARE(byKey.storageName(), QStringLiteral("Payments 2025"));
    // Colours come back as numbers: -1 survives the round trip, and 0x00C0FF reads as 49407.
    QCOMPARE(byKey.number(PrefItems::NoFo), std::optional<int>(-1));
    QCOMPARE(byKey.number(PrefItems::SiFo), std::optional<int>(49407));
    // Matched by its full key, the password slot has no leftover key text.
    QCOMPARE(byKey.password(), QStringLiteral("Fünf €uros"));
}

void TestPrefsRecord::storedBytesZeroTenThirteenComeBack() {
    // A storage name chosen so that three of its characters scramble to 0, 10 and 13.
    const QString head = QStringLiteral("Jan1=1|UsYr=0|JanN=");
    const QByteArrayView key = PreferencesKey();
    QString name;
    QList<char> wanted = {'\0', '\n', '\r'};
    // Twelve characters give twelve key bytes among which to place the three wanted bytes.
    while (name.size() < 12) {
        const qsizetype at = head.size() + name.size();
        // The key repeats along the record, so the key byte for record position at is key[at %
        // key.size()].
        const auto k = static_cast<unsigned char>(key[at % key.size()]);
        QChar c = u'x';
        if (!wanted.isEmpty()) {
            // The candidate is the byte k ^ (255 - wanted), decoded to the character the codec
            // maps it to. The test relies on ScrambleText turning that byte, at this position,
            // into the wanted byte.
            const QChar candidate = TextCodec::decode(QByteArray(1, char(k ^ (255 - uchar(wanted.first())))))[0];
            // A character the field cannot hold is not used. That position gets 'x', and the same
            // wanted byte is tried at the next position with its own key byte.
            if (TextCodec::isStorable(candidate, TextCodec::Field::NoSeparator)) {
                c = candidate;
                wanted.removeFirst();
            }
        }
        name += c;
    }
    QVERIFY2(wanted.isEmpty(), "no storable character scrambles to the wanted bytes");

    PrefItems values = PrefItems::designDefaults();
    // UsYr is set to 0 to match the head above, so the name starts exactly where the loop assumed.
    values.setState(PrefItems::UsYr, 0);
    values.setText(PrefItems::JanN, name);
    QVERIFY(SavePreferences(m_program->settings, values));
    const QByteArray stored = m_program->settings.value(QStringLiteral("Quorvane"), QStringLiteral("RegMask"));
    QVERIFY(stored.contains('\0'));
    QVERIFY(stored.contains('\n'));
    QVERIFY(stored.contains('\r'));
    // The whole value is the codec's bytes of the record, scrambled, with nothing escaped around
    // the 0, 10 and 13 bytes.
    QCOMPARE(stored, ScrambleText(TextCodec::encode(*Preferences::buildRecord(values)).value(), key));

    // A fresh store on the same file, as at the next start.
    const SettingsStore again = SettingsStore::inFile(m_program->dir.filePath(QStringLiteral("settings.ini")));
    PrefItems items;
    LoadPreferences(again, items);
    QCOMPARE(items[PrefItems::JanN], name);
    // Later slots still line up, so no byte was taken for a line end or a string end.
    QCOMPARE(items[PrefItems::ShTm], QStringLiteral("10"));
    // An empty password leaves only the leftover key text in the password slot.
    QCOMPARE(items[PrefItems::Password], QStringLiteral("tyuh="));
}

void TestPrefsRecord::reading_data() {
    QTest::addColumn<QStringList>("items"); // empty: no setting at all
    QTest::addColumn<bool>("endMark");
    QTest::addColumn<QStringList>("slots"); // slots 1 to 18 after loading over the main window's presets

    const QString zero = QStringLiteral("0");
    // Matches what reading() sets before loading: slots 1 to 12 hold "0" and slots 13 to 18 are
    // empty. Rows where the record lacks an item expect that preset to stay.
    QStringList presets(12, zero);
    presets += QStringList(6, QString());
    QTest::newRow("no setting") << QStringList() << true << presets;

    QStringList full;
    for (int i = 0; i < 18; ++i)
        full.append(QString::number(i + 1));
    // Every slot drops the first five characters of its item, so "1asdrtyuh=18" loads as
    // "tyuh=18".
    full.last() = QStringLiteral("tyuh=18");
    QTest::newRow("all 18 items") << fullItems() << true << full;
    QTest::newRow("no end mark") << fullItems() << false << full;

    QStringList shortSlots = presets;
    shortSlots[0] = QStringLiteral("1");
    shortSlots[1] = QStringLiteral("2");
    shortSlots[2] = QStringLiteral("3");
    // Only three items, so slots 1 to 3 are filled and the rest keep their presets.
    QTest::newRow("cut short") << fullItems().mid(0, 3) << true << shortSlots;

    QStringList longer = fullItems();
    longer.append(QStringLiteral("Xtra=19"));
    // A 19th item is ignored, and the 18 slots read as they do for the full record.
    QTest::newRow("19 items") << longer << true << full;

    // Position decides, not the key; values are taken as they stand, numbers or not.
    QStringList swapped = fullItems();
    // Item 0 now starts with UsYr and item 1 with Jan1, yet slot 1 gets "2" and slot 2 gets "1".
    swapped.swapItemsAt(0, 1);
    swapped[14] = QStringLiteral("NoFo=blue");
    QStringList swappedSlots = full;
    swappedSlots.swapItemsAt(0, 1);
    swappedSlots[14] = QStringLiteral("blue");
    QTest::newRow("swapped, not a number") << swapped << true << swappedSlots;

    QStringList emptyItems = fullItems();
    emptyItems[2] = QStringLiteral("JanN=");
    emptyItems[3] = QString();
    // An empty item, a key with no value, and an item shorter than a key each give an empty slot,
    // and the items after them keep their places.
    emptyItems[4] = QStringLiteral("MB");
    QStringList emptySlots = full;
    emptySlots[2] = QString();
    emptySlots[3] = QString();
    emptySlots[4] = QString();
    QTest::newRow("empty and short items") << emptyItems << true << emptySlots;
}

void TestPrefsRecord::reading() {
    QFETCH(QStringList, items);
    QFETCH(bool, endMark);
    QFETCH(QStringList, slots);

    // The "no setting" row writes nothing, so no record exists at all.
    if (!items.isEmpty())
        storeItems(m_program->settings, items, endMark);
    PrefItems prefs;
    // Presets for slots 0 to 12, as the data rows describe.
    for (int k = 0; k <= 12; ++k)
        prefs[k] = QStringLiteral("0");
    LoadPreferences(m_program->settings, prefs);
    // Loading never writes slot 0.
    QCOMPARE(prefs[0], QStringLiteral("0"));
    QStringList read;
    for (int k = 1; k <= 18; ++k)
        read.append(prefs[k]);
    QCOMPARE(read, slots);
}

void TestPrefsRecord::emptyPasswordLeavesTheCutKey() {
    PrefItems values = PrefItems::designDefaults();
    values.setState(PrefItems::PssL, 1);
    QVERIFY(SavePreferences(m_program->settings, values));
    PrefItems items;
    LoadPreferences(m_program->settings, items);
    // With the start password on but no password given, only the leftover key text is stored, and
    // password() is empty.
    QCOMPARE(items[PrefItems::Password], QStringLiteral("tyuh="));
    QCOMPARE(items.password(), QString());
}

// As the rows show, empty, non-numeric and below-2 entries, 1.99 and -30 included, are stored as
// "2". The entries 2, 2.5 and " 15 min" are stored unchanged.
void TestPrefsRecord::minutesRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << QStringLiteral("2");
    QTest::newRow("not a number") << QStringLiteral("ten") << QStringLiteral("2");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("2");
    QTest::newRow("one") << QStringLiteral("1") << QStringLiteral("2");
    QTest::newRow("just below two") << QStringLiteral("1.99") << QStringLiteral("2");
    QTest::newRow("negative") << QStringLiteral("-30") << QStringLiteral("2");
    QTest::newRow("two") << QStringLiteral("2") << QStringLiteral("2");
    QTest::newRow("leading number kept as typed") << QStringLiteral(" 15 min") << QStringLiteral(" 15 min");
    QTest::newRow("decimal") << QStringLiteral("2.5") << QStringLiteral("2.5");
}

void TestPrefsRecord::minutesRule() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    PrefItems values = PrefItems::designDefaults();
    values.setText(PrefItems::ShTm, typed);
    QVERIFY(SavePreferences(m_program->settings, values));
    // SavePreferences applies the rule to values itself, so the items in memory match what was
    // stored.
    QCOMPARE(values.shutDownMinutes(), stored);
    PrefItems items;
    LoadPreferences(m_program->settings, items);
    QCOMPARE(items.shutDownMinutes(), stored);
}

// Passwords the record cannot hold: one with the separator, one with the end mark, and one with
// characters the text codec cannot encode.
void TestPrefsRecord::valuesThatWouldBreakTheRecord_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("separator") << QStringLiteral("pass|word");
    QTest::newRow("end mark") << (QStringLiteral("pass") + QChar(2));
    QTest::newRow("outside the code page") << QStringLiteral("пароль");
}

void TestPrefsRecord::valuesThatWouldBreakTheRecord() {
    QFETCH(QString, password);
    PrefItems before = PrefItems::designDefaults();
    before.setPassword(QStringLiteral("old"));
    // A first record with a known password, to show that the failed save below leaves it in place.
    QVERIFY(SavePreferences(m_program->settings, before));

    // Stored, such a password would be cut at the bar and never be typed right again: the old record stays.
    PrefItems values = PrefItems::designDefaults();
    values.setPassword(password);
    // The save's result carries an error, and here it must be NotStorable.
    QCOMPARE(SavePreferences(m_program->settings, values).error(), WriteError::NotStorable);

    PrefItems items;
    LoadPreferences(m_program->settings, items);
    QCOMPARE(items.password(), QStringLiteral("old"));
}

void TestPrefsRecord::unwritableStoreKeepsTheOldRecord() {
    // The settings file's place is taken by a folder: nothing can be written there.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // mkpath makes a directory at the file's path, so the store's file cannot be created there.
    QVERIFY(QDir().mkpath(path));
    SettingsStore store = SettingsStore::inFile(path);
    PrefItems values = PrefItems::designDefaults();
    QCOMPARE(SavePreferences(store, values).error(), WriteError::NotWritable);
}

void TestPrefsRecord::keyedItemsStopAtANonNumber_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kept"); // items applied before the dialog stops

    // Each row replaces one item of an otherwise valid record. A bad check value at item 5 stops
    // the dialog there with 5 slots applied, and a bad colour at item 14 leaves 14. A bad key is
    // only skipped, giving 17, and values that pass give all 18.
    QTest::newRow("check not a number") << QStringLiteral("DBdl=yes") << 5;
    QTest::newRow("check out of range") << QStringLiteral("DBdl=7") << 5;
    // 2, " 1 " and any text for ShTm are all accepted.
    QTest::newRow("check grey") << QStringLiteral("DBdl=2") << 18;
    QTest::newRow("check with spaces") << QStringLiteral("DBdl= 1 ") << 18;
    QTest::newRow("colour not a number") << QStringLiteral("NoFo=red") << 14;
    QTest::newRow("colour beyond 32 bits") << QStringLiteral("NoFo=4294967295") << 14;
    QTest::newRow("text needs no number") << QStringLiteral("ShTm=soon") << 18;
    QTest::newRow("unknown key left out") << QStringLiteral("ABCD=1") << 17;
    QTest::newRow("key in other case left out") << QStringLiteral("dbdl=1") << 17;
}

void TestPrefsRecord::keyedItemsStopAtANonNumber() {
    QFETCH(QString, item);
    QFETCH(int, kept);
    // Starts from the full record, then sets the check items to 0 or 1, so only the replaced item
    // can stop the reading.
    QStringList items = fullItems();
    items[0] = QStringLiteral("Jan1=0");
    items[1] = QStringLiteral("UsYr=1");
    // Checks take only 0, 1 or 2 (DBdl=7 stops the reading), so the position numbers these check
    // items would carry are replaced by 1.
    for (int i : {3, 5, 6, 8, 9, 10, 11, 12, 13, 16})
        items[i] = Preferences::keys().at(i) + QStringLiteral("1");
    // The replaced position matches the row's key: NoFo at 14, ShTm at 7, and DBdl, unknown keys
    // and wrongly cased keys at 5.
    const int at = item.startsWith(u"NoFo") ? 14 : item.startsWith(u"ShTm") ? 7 : 5;
    items[at] = item;
    PrefItems byKey;
    const QList<PrefItems::Slot> keyed = Preferences::keyedItems(items, byKey);
    QCOMPARE(keyed.size(), kept);
    // Item 0 is Jan1=0, so the first applied slot reads as number 0.
    QCOMPARE(byKey.number(keyed.constFirst()), std::optional<int>(0));
    if (kept == 18) {
        QCOMPARE(keyed.constLast(), PrefItems::Password);
        // Read by key, the password slot holds just "18", without the leftover key text that
        // loading by position keeps.
        QCOMPARE(byKey.password(), QStringLiteral("18"));
    }
}

QTEST_GUILESS_MAIN(TestPrefsRecord)
#include "tst_prefs_record.moc"
