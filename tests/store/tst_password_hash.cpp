/*
 * Tests the password hashing of the store. hashPassword makes an argon2id string, verifyPassword
 * checks typed text against it, isLegacyPasswordSlot tells a stored plain password from a stored
 * hash, and passwordHashCost reads the cost back out of a hash. The cases cover exact matching,
 * fitting a hash into the preferences record, the upgrade of an old plain slot, and the quick
 * refusal of hashes whose stated cost is out of bounds.
 */
#include "store/password_hash.h"
#include "store/text_codec.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The cost every hash in these tests is made with, except the one made with StandardMemory.
const KdfCost Cheap{1, 8192};

} // namespace

class TestPasswordHash final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rightAndWrongPasswords_data();
    void rightAndWrongPasswords();
    void hashFitsThePreferencesRecord();
    void legacySlotRecognised_data();
    void legacySlotRecognised();
    void oldRecordUpgradedAfterRightEntry();
    void absurdHashCostRefusedFast_data();
    void absurdHashCostRefusedFast();
};

void TestPasswordHash::rightAndWrongPasswords_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("same") << "Secret 1"
                          << "Secret 1" << true;
    QTest::newRow("case differs") << "Secret 1"
                                  << "secret 1" << false;
    QTest::newRow("trailing space") << "Secret 1"
                                    << "Secret 1 " << false;
    QTest::newRow("empty typed") << "Secret 1"
                                 << "" << false;
    QTest::newRow("code-page characters") << "\u00e9t\u00e9 \u20ac"
                                          << "\u00e9t\u00e9 \u20ac" << true;
    // The same letter as one code point and as a letter plus a combining accent: the texts are not
    // normalised, so they do not match.
    QTest::newRow("composed and decomposed differ") << "\u00e9"
                                                    << "e\u0301" << false;
}

void TestPasswordHash::rightAndWrongPasswords() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    const QString hash = hashPassword(stored, Cheap);
    QVERIFY(isPasswordHash(hash));
    // The password's text must not appear anywhere in the hash.
    QVERIFY(!hash.contains(stored));
    QCOMPARE(verifyPassword(hash, typed), right);
}

// The record joins its items with "|" and holds Windows-1252 text: a hash must pass as any value does.
void TestPasswordHash::hashFitsThePreferencesRecord() {
    for (const KdfCost& cost : {Cheap, KdfCost{3, KdfCost::StandardMemory}}) {
        const QString hash = hashPassword(QStringLiteral("p|a\u00e9ss"), cost);
        QVERIFY(hash.startsWith(u"$argon2id$v=19$"));
        QVERIFY(TextCodec::isStorable(hash, TextCodec::Field::NoSeparator));
        // Only printable ASCII from 33 to 126, so no space, no control character and nothing the
        // code page would map differently.
        for (const QChar c : hash)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        QCOMPARE(passwordHashCost(hash), cost);
    }
    // Two hashes of one password differ: each has its own salt.
    QVERIFY(hashPassword(QStringLiteral("x"), Cheap) != hashPassword(QStringLiteral("x"), Cheap));
}

void TestPasswordHash::legacySlotRecognised_data() {
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("legacy");
    QTest::newRow("no password") << "" << true;
    QTest::newRow("a password") << "hunter2" << true;
    // Only the argon2id form counts as a hash; an argon2i string is taken as a plain password.
    QTest::newRow("a password that looks like a hash of another kind") << "$argon2i$v=19$m=8,t=1,p=1$x$y" << true;
    QTest::newRow("a hash") << hashPassword(QStringLiteral("hunter2"), Cheap) << false;
}

void TestPasswordHash::legacySlotRecognised() {
    QFETCH(QString, slot);
    QFETCH(bool, legacy);
    QCOMPARE(isLegacyPasswordSlot(slot), legacy);
}

// What the start-up check does with an old record: the text compares as before; after the right entry the
// slot takes the hash, which checks the same password from then on and no other.
void TestPasswordHash::oldRecordUpgradedAfterRightEntry() {
    QString slot = QStringLiteral("Old Secret");
    QVERIFY(isLegacyPasswordSlot(slot));
    // A legacy slot is checked by plain comparison of the text.
    QVERIFY(slot == QStringLiteral("Old Secret"));
    slot = hashPassword(slot, Cheap);
    QVERIFY(!isLegacyPasswordSlot(slot));
    QVERIFY(verifyPassword(slot, QStringLiteral("Old Secret")));
    QVERIFY(!verifyPassword(slot, QStringLiteral("old secret")));
    // A hash is never taken for the password itself.
    QVERIFY(!verifyPassword(slot, slot));
}

void TestPasswordHash::absurdHashCostRefusedFast_data() {
    QTest::addColumn<QString>("hash");
    // section from field 4 on, counting the empty field before the first "$" as field 0, keeps the
    // salt and hash fields of a real hash; each row below puts its own parameter part in front of
    // them.
    const QString tail = hashPassword(QStringLiteral("x"), Cheap).section(u'$', 4);
    QTest::newRow("4 GiB") << "$argon2id$v=19$m=4194304,t=1,p=1$" + tail;
    QTest::newRow("a million passes") << "$argon2id$v=19$m=65536,t=1000000,p=1$" + tail;
    QTest::newRow("huge numbers") << "$argon2id$v=19$m=99999999999,t=99999999999,p=1$" + tail;
    QTest::newRow("not a hash") << QStringLiteral("$argon2id$garbage");
    QTest::newRow("empty") << QString();
}

void TestPasswordHash::absurdHashCostRefusedFast() {
    QFETCH(QString, hash);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!verifyPassword(hash, QStringLiteral("x")));
    // verifyPassword has 100 ms to turn these down, so it must reject them from the parameters
    // alone, without running the hash at the stated cost.
    QVERIFY(timer.elapsed() < 100);
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_password_hash.moc"
