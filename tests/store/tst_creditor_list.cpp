/*
 * Checks the creditor list file. Entries are appended one scrambled line each with CR LF, read
 * back in order with empty lines skipped, and a missing file reads as an empty list. Entries split
 * into name, user name, password and login address, and EnsureCreditorFile creates an empty file
 * only when the data folder is first made. Each slot gets its own temporary folder through init
 * and cleanup.
 */
#include "store/creditor_list.h"
#include "store/data_folder.h"
#include "store/scramble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCreditorList final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init and cleanup around every slot, so no test sees another test's file.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }
    void writtenEntriesReadBackInOrder();
    void fileBytesAreScrambledLines();
    void emptyLinesAreSkipped_data();
    void emptyLinesAreSkipped();
    void missingFileGivesNothing();
    void entrySplitting_data();
    void entrySplitting();
    void creditorFileOnlyWithANewDataFolder();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("creditors.dat")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCreditorList::writtenEntriesReadBackInOrder() {
    // Non-ASCII characters and fields of a single space must come back unchanged, in order.
    const QStringList entries = {
        QStringLiteral("Visa|jane| |https://visa.example/login"),
        QStringLiteral("Bank of Ohio|j.doe|s3cr\u00e9t \u20ac|"),
        QStringLiteral("Amex| | |"),
    };
    for (const QString& entry : entries)
        QVERIFY(appendCreditorLine(path(), entry));
    QCOMPARE(readCreditorFile(path()), entries);
}

void TestCreditorList::fileBytesAreScrambledLines() {
    QVERIFY(appendCreditorLine(path(), QStringLiteral("Visa|u|p|")));
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each line is exactly the scrambled entry plus CR LF, so the plain creditor name never
    // appears in the bytes.
    QCOMPARE(bytes, ScrambleText("Visa|u|p|", CreditorListKey()) + "\r\n");
    QVERIFY(!bytes.contains("Visa"));
#ifndef Q_OS_WIN
    // Off Windows, neither group nor others may read the file.
    QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
#endif
}

// Adding appends after whatever the file ends with, an empty line too: every entry past an empty line is
// read, and the file is left as it was, byte for byte.
void TestCreditorList::emptyLinesAreSkipped_data() {
    const auto line = [](const char* plain) -> QByteArray { return ScrambleText(plain, CreditorListKey()) + "\r\n"; };
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("in the middle") << line("First|a|b|") + "\r\n" + line("After|c|d|") << QString()
                                   << QStringList{"First|a|b|", "After|c|d|"};
    QTest::newRow("at the start") << "\r\n" + line("First|a|b|") << QString() << QStringList{"First|a|b|"};
    // Bare line feeds between entries count as empty lines too.
    QTest::newRow("several, line feeds only")
        << ScrambleText("First|a|b|", CreditorListKey()) + "\n\n\r\n" + line("After|c|d|") << QString()
        << QStringList{"First|a|b|", "After|c|d|"};
    QTest::newRow("added after an empty last line") << line("First|a|b|") + "\r\n"
                                                    << QStringLiteral("Added| | |https://added.example")
                                                    << QStringList{"First|a|b|", "Added| | |https://added.example"};
}

void TestCreditorList::emptyLinesAreSkipped() {
    QFETCH(QByteArray, file);
    QFETCH(QString, added);
    QFETCH(QStringList, entries);
    QFile out(path());
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    out.close();
    QByteArray expected = file;
    // Appending leaves the existing bytes alone and only adds the new scrambled line at the end.
    if (!added.isEmpty()) {
        QVERIFY(appendCreditorLine(path(), added));
        expected += ScrambleText(added.toLatin1(), CreditorListKey()) + "\r\n";
    }
    QCOMPARE(readCreditorFile(path()), entries);
    QFile in(path());
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), expected);
}

void TestCreditorList::missingFileGivesNothing() {
    QVERIFY(readCreditorFile(path()).isEmpty());
}

void TestCreditorList::entrySplitting_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("name");
    // Only the first three bars split the entry, so a bar inside the address stays part of it.
    // Missing fields come back empty.
    QTest::newRow("whole") << QStringLiteral("Visa|jane|pw|https://a.example/?x=1|2")
                           << QStringList{"Visa", "jane", "pw", "https://a.example/?x=1|2"} << QStringLiteral("Visa");
    QTest::newRow("no address") << QStringLiteral("Visa|jane|pw|") << QStringList{"Visa", "jane", "pw", ""}
                                << QStringLiteral("Visa");
    QTest::newRow("two fields") << QStringLiteral("Visa|jane") << QStringList{"Visa", "jane", "", ""}
                                << QStringLiteral("Visa");
    // With no bar, or with nothing before the first bar, creditorName gives an empty name.
    QTest::newRow("no bar") << QStringLiteral("Visa") << QStringList{"Visa", "", "", ""} << QString();
    QTest::newRow("empty name") << QStringLiteral("|jane|pw|") << QStringList{"", "jane", "pw", ""} << QString();
}

void TestCreditorList::entrySplitting() {
    QFETCH(QString, plain);
    QFETCH(QStringList, fields);
    QFETCH(QString, name);
    const CreditorEntry entry = CreditorEntry::fromPlain(plain);
    QCOMPARE(QStringList({entry.name, entry.userName, entry.password, entry.loginUrl}), fields);
    QCOMPARE(creditorName(plain), name);
}

// The first call creates the folder and an empty file. Once the file is removed, a second call
// finds the folder already there and creates nothing.
void TestCreditorList::creditorFileOnlyWithANewDataFolder() {
    ProgramFiles files(m_dir->path());
    EnsureCreditorFile(files);
    QVERIFY(QFileInfo(files.creditorList()).isFile());
    QCOMPARE(QFileInfo(files.creditorList()).size(), 0);

    // With the folder already there, nothing is created.
    QVERIFY(QFile::remove(files.creditorList()));
    EnsureCreditorFile(files);
    QVERIFY(!QFileInfo::exists(files.creditorList()));
}

QTEST_GUILESS_MAIN(TestCreditorList)
#include "tst_creditor_list.moc"
