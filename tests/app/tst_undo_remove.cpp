#include "app/grid_area.h"
#include "app/main_window.h"
#include "prefs/preferences.h"

#include "scripted.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Undo Remove through the real window: a removed record goes to data/removed.db and comes back to its line
// of the log, also after a restart.
class TestUndoRemove final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void undoGivesBackTheLog_data();
    void undoGivesBackTheLog();
    void undoAcrossARestart();
    void contextMenuOffersUndo();
    void removalThatFailsKeepsNothing();
    void deleteDisabledKeepsNothing();
    void undoWhileAStoredCopyIsShown();

private:
    MainWindow& window();
    void restart();
    void removeRow(int row);
    void pressUndo();

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    const QByteArray m_log = "Visa|01/02/2026|12.00|C3\r\n"
                             "bank|12/30/2025|5.00|c10\r\n"
                             "Amex|01/15/2026|100.00|C2\r\n"
                             "Visa|02/01/2026|7.50|ab|cd\r\n";
};

void TestUndoRemove::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", m_log);
}

void TestUndoRemove::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestUndoRemove::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestUndoRemove::restart() {
    m_window.reset();
    window();
}

void TestUndoRemove::removeRow(int row) {
    QTableView* view = window().FlexGr;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row - 1, 0)).center());
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Item Removed"));
}

void TestUndoRemove::pressUndo() {
    window().FlexGr->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window().FlexGr, Qt::Key_Z, Qt::ControlModifier);
}

void TestUndoRemove::undoGivesBackTheLog_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("first") << 1;
    QTest::newRow("middle") << 2;
    QTest::newRow("last, with a | in its confirmation") << 4;
}

void TestUndoRemove::undoGivesBackTheLog() {
    QFETCH(int, row);
    const QByteArray line = m_log.split('\n').at(row - 1) + '\n';
    removeRow(row);
    QVERIFY(!m_program->readData("db.db").contains(line));
    // Kept in the log's own format, readable by its owner only.
    QCOMPARE(m_program->readData("removed.db"), line);
    for (const char* file : {"removed.db", "removed.pos"}) {
        const QFileDevice::Permissions others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFileInfo(m_program->dataFile(file)).permissions() & others, QFileDevice::Permissions());
    }
    pressUndo();
    QCOMPARE(m_program->readData("db.db"), m_log);
    QCOMPARE(window().grid().currentRow(), row);
    QCOMPARE(window().grid().rows(), 12);
    QCOMPARE(m_program->readData("removed.db"), QByteArray());
    // Nothing more to undo: Ctrl+Z changes nothing.
    pressUndo();
    QCOMPARE(m_program->readData("db.db"), m_log);
    QCOMPARE(m_program->prompter.messages().size(), 2);
}

void TestUndoRemove::undoAcrossARestart() {
    removeRow(2);
    removeRow(3); // Visa 7.50, now the third record
    removeRow(1);
    QCOMPARE(m_program->readData("db.db"), QByteArray("Amex|01/15/2026|100.00|C2\r\n"));
    restart();
    pressUndo();
    QCOMPARE(m_program->readData("db.db"), QByteArray("Visa|01/02/2026|12.00|C3\r\nAmex|01/15/2026|100.00|C2\r\n"));
    restart();
    pressUndo();
    pressUndo();
    QCOMPARE(m_program->readData("db.db"), m_log);
    QCOMPARE(window().grid().cell(2, 0), QStringLiteral("bank"));
    QCOMPARE(m_program->readData("removed.db"), QByteArray());
    QCOMPARE(m_program->readData("removed.pos"), QByteArray());
}

void TestUndoRemove::contextMenuOffersUndo() {
    GridArea* area = window().gridArea();
    QStringList items;
    for (QAction* action : area->invismnu->actions())
        items.append(action->text());
    QCOMPARE(items, (QStringList{"Remo&ve", "&Copy", "&Undo Remove"}));
    QCOMPARE(area->mnuUndoRemove->shortcut(), QKeySequence(QKeySequence::Undo));
    QVERIFY(!area->canUndoRemove());
    removeRow(1);
    QVERIFY(area->canUndoRemove());
    // Chosen from the menu that the Menu key opens, as the user does.
    QTableView* view = window().FlexGr;
    view->setFocus(Qt::MouseFocusReason);
    QTimer::singleShot(0, this, [area] {
        QTRY_VERIFY(area->invismnu->isVisible());
        QVERIFY(area->mnuUndoRemove->isEnabled());
        area->invismnu->setActiveAction(area->mnuUndoRemove);
        QTest::keyClick(area->invismnu, Qt::Key_Return);
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, view->visualRect(view->model()->index(0, 0)).center());
    QApplication::sendEvent(view, &menuKey);
    QTRY_COMPARE(m_program->readData("db.db"), m_log);
}

void TestUndoRemove::removalThatFailsKeepsNothing() {
    removeRow(1);
    const QByteArray kept = m_program->readData("removed.db");
    const QByteArray log = m_program->readData("db.db");
    // A folder where the new log would have to go: the rewrite fails whoever runs the test.
    const QString path = m_program->dataFile("db.db");
    QVERIFY(QFile::rename(path, path + ".keep"));
    QVERIFY(QDir().mkpath(path));
    QTableView* view = window().FlexGr;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QCOMPARE(m_program->readData("removed.db"), kept);
    // Nor does an undo that cannot write the log lose the record it was to bring back.
    m_program->prompter.expect(Prompt::Answer::Ok);
    pressUndo();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QCOMPARE(m_program->readData("removed.db"), kept);
    QCOMPARE(window().grid().recordCount(), 3);
    QVERIFY(QDir(path).removeRecursively());
    QVERIFY(QFile::rename(path + ".keep", path));
    QCOMPARE(m_program->readData("db.db"), log);
}

void TestUndoRemove::deleteDisabledKeepsNothing() {
    m_program->storePreferences({{PrefItems::DBdl, "1"}});
    QTableView* view = window().FlexGr;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    m_program->prompter.expect(Prompt::Answer::Yes);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->readData("db.db"), m_log);
    QVERIFY(!QFileInfo::exists(m_program->dataFile("removed.db")));
}

// While the grid shows a stored copy, an undo rewrites the log as a removal does: the log is kept as a
// storage copy first, and the user is told where.
void TestUndoRemove::undoWhileAStoredCopyIsShown() {
    removeRow(4);
    const QByteArray copy = "Gas|03/01/2026|9.00|G1\r\n";
    m_program->writeData("old.db", copy);
    m_program->prompter.expectFile(m_program->dataFile("old.db"));
    QTest::keyClick(&window(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    QCOMPARE(window().grid().cell(1, 0), QStringLiteral("Gas"));
    const QByteArray log = m_program->readData("db.db");
    m_program->prompter.expect(Prompt::Answer::Ok);
    pressUndo();
    QVERIFY(m_program->prompter.texts().last().startsWith(QStringLiteral("Data Base Stored as")));
    const QString stored = m_program->prompter.texts().last().section(u'\n', 1);
    QCOMPARE(m_program->readData(stored), log);
    QCOMPARE(m_program->readData("db.db"), copy + "Visa|02/01/2026|7.50|ab|cd\r\n");
}

QTEST_MAIN(TestUndoRemove)
#include "tst_undo_remove.moc"
