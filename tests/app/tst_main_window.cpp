/*
 * Checks the main window on its own: adding creditors and payment records and what reaches
 * creditors.dat and db.db, the characters each box refuses, accessible names, tab order and
 * toolbar layout under a larger font. window() builds the MainWindow lazily on first use, running
 * Form_Load and show. A test that writes data files before its first call to window() therefore
 * has the window load them. init gives each test a fresh TestProgram with an empty db.db. cleanup
 * checks that every queued prompt answer was used, then destroys the window before the program it
 * was built on.
 */
#include "app/caption_label.h"
#include "app/entry_area.h"
#include "app/main_window.h"
#include "store/creditor_list.h"

#include "scripted.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class TestMainWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void addCreditorWritesAndLists();
    void addCreditorRefusesSameNameOnly();
    void creditorListLoadsNamedEntries();
    void addedRecordReachesFile();
    void recordThatCannotBeWrittenIsTakenBack();
    void refusedCharacters_data();
    void refusedCharacters();
    void accessibleNamesAreCaptions();
    void everyControlHasAName();
    void tabOrderFollowsTheWindow();
    void toolbarFitsBesideTheQuitPicture_data();
    void toolbarFitsBesideTheQuitPicture();

private:
    MainWindow& window();
    void typeCreditor(const QString& name, const QString& user, const QString& password, const QString& url);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData(QStringLiteral("db.db"), QByteArray());
}

void TestMainWindow::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

// Built on the first call only; later calls in the same test return the same window, and cleanup
// destroys it so each test gets a new one.
MainWindow& TestMainWindow::window() {
    if (!m_window) {
        m_window = std::make_unique<MainWindow>(m_program->services);
        m_window->Form_Load();
        m_window->show();
    }
    return *m_window;
}

// Sets text directly, without key events, so the per-key character checks do not run. Text2 index
// 1 is the user name, 2 the password and 0 the address.
void TestMainWindow::typeCreditor(const QString& name, const QString& user, const QString& password,
                                  const QString& url) {
    MainWindow& w = window();
    w.entry()->Combo1->setEditText(name);
    w.details()->Text2[1]->setText(user);
    w.details()->Text2[2]->setText(password);
    w.details()->Text2[0]->setText(url);
}

void TestMainWindow::addCreditorWritesAndLists() {
    typeCreditor("Visa", "", "", "https://visa.example");
    window().AddCreditor();
    // An empty user name and password are stored as single spaces between the bars, while the
    // address is kept as typed.
    QCOMPARE(window().creditorEntries(), QStringList{"Visa| | |https://visa.example"});
    QCOMPARE(window().entry()->Combo1->count(), 1);
    // After a successful add, the combo's edit text and every detail box are emptied, and the new
    // name is the combo's only item.
    QCOMPARE(window().entry()->Combo1->currentText(), QString());
    for (QLineEdit* box : window().details()->Text2)
        QVERIFY(box->text().isEmpty());
    QCOMPARE(readCreditorFile(m_program->dataFile("creditors.dat")), QStringList{"Visa| | |https://visa.example"});
}

void TestMainWindow::addCreditorRefusesSameNameOnly() {
    typeCreditor("Visa", "a", "b", "");
    window().AddCreditor();
    typeCreditor("Visa", "other", "", "");
    window().AddCreditor();
    // The same name again writes nothing, says nothing and keeps the boxes (with the space put in).
    QCOMPARE(window().details()->Text2[2]->text(), QStringLiteral(" "));
    // A name differing only in case counts as new and is written.
    typeCreditor("VISA", "c", "d", "");
    window().AddCreditor();
    // An empty address stays an empty field, unlike an empty user or password, so the first line
    // ends in "Visa|a|b|".
    QCOMPARE(readCreditorFile(m_program->dataFile("creditors.dat")), (QStringList{"Visa|a|b|", "VISA|c|d|"}));
}

void TestMainWindow::creditorListLoadsNamedEntries() {
    const QString path = m_program->dataFile("creditors.dat");
    // The middle line has an empty name. It is kept in the entries (three), but left out of the
    // combo, which keeps the other two in file order.
    for (const char* entry : {"Visa|a|b|", "|nameless|x|", "Bank|c|d|u"})
        QVERIFY(appendCreditorLine(path, entry));
    QCOMPARE(window().creditorEntries().size(), 3);
    QComboBox* combo = window().entry()->Combo1;
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Visa"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Bank"));
}

void TestMainWindow::addedRecordReachesFile() {
    MainWindow& w = window();
    w.entry()->Combo1->setEditText("Visa");
    w.entry()->Text1[1]->setText("3/4/2026");
    w.entry()->Text1[2]->setText("12.00");
    w.entry()->Text1[3]->setText("A-1");
    w.AddPaymentRecord();
    // The one-digit month and day are padded to two digits in the file, and each record ends with
    // CRLF.
    QCOMPARE(m_program->readData("db.db"), QByteArray("Visa|03/04/2026|12.00|A-1\r\n"));
    QCOMPARE(w.grid().cell(1, 1), QStringLiteral("03/04/2026"));
    // The grid, which shows 12 rows with no record, grows to 13 after the add.
    QCOMPARE(w.grid().rows(), 13);
}

void TestMainWindow::recordThatCannotBeWrittenIsTakenBack() {
    MainWindow& w = window();
    // A log on a full device: the append fails whoever runs the test.
    QVERIFY(QFile::remove(m_program->dataFile("db.db")));
    // db.db becomes a symbolic link to /dev/full, where every write fails for lack of space; where
    // that device or the link is missing, the test is skipped.
    if (!QFile::exists("/dev/full") || !QFile::link("/dev/full", m_program->dataFile("db.db")))
        QSKIP("no /dev/full here");
    w.entry()->Combo1->setEditText("Visa");
    w.entry()->Text1[2]->setText("12.00");
    w.entry()->Text1[3]->setText("A-1");
    // One Ok for the error box that the failed write raises.
    m_program->prompter.expect(Prompt::Answer::Ok);
    w.AddPaymentRecord();
    QCOMPARE(m_program->prompter.texts(), QStringList{"Failed to Save to DataBase"});
    QCOMPARE(m_program->prompter.messages().first().title, QStringLiteral("Disk Access Error 02"));
    QCOMPARE(m_program->prompter.messages().first().icon, Prompt::Icon::Critical);
    // Row 1 holds no record and the grid is back to 12 rows, as if nothing had been added.
    QVERIFY(!w.grid().holdsRecord(1));
    QCOMPARE(w.grid().rows(), 12);
    // The boxes keep what was typed, so the user can try again.
    QCOMPARE(w.entry()->Text1[3]->text(), QStringLiteral("A-1"));
}

void TestMainWindow::refusedCharacters_data() {
    // Each row names a box (Combo1 for the creditor's editor, otherwise an object name), a text to
    // type, and whether it is refused with a message. A bar is accepted only in the address, where
    // a comma is refused.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("comma in creditor") << "Combo1"
                                       << "," << true;
    QTest::newRow("bar in creditor") << "Combo1"
                                     << "|" << true;
    QTest::newRow("bar in user name") << "Text2(1)"
                                      << "|" << true;
    QTest::newRow("bar in password") << "Text2(2)"
                                     << "|" << true;
    QTest::newRow("bar in address") << "Text2(0)"
                                    << "|" << false;
    QTest::newRow("comma in address") << "Text2(0)"
                                      << "," << true;
    QTest::newRow("accent in creditor") << "Combo1"
                                        << "\u00e9" << false;
    QTest::newRow("outside the code page") << "Text2(2)"
                                           << "\u4e2d" << true;
}

void TestMainWindow::refusedCharacters() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    MainWindow& w = window();
    // findChild by the name Combo1 would return the combo, not its line edit, so the editor is
    // taken from the combo.
    QLineEdit* edit = box == "Combo1" ? w.entry()->Combo1->lineEdit() : w.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    edit->setFocus();
    // Typed first so the check shows that a refused character leaves earlier text untouched.
    QTest::keyClicks(edit, "ab");
    // The refusal's message box needs its answer queued before the key arrives.
    if (refused)
        m_program->prompter.expect(Prompt::Answer::Ok);
    for (const QChar c : typed) {
        // QTest only types ASCII; a key event that carries the character types anything.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    // For example, a refused bar leaves "ab", and an accepted accented e gives "ab" followed by
    // that letter.
    QCOMPARE(edit->text(), refused ? QStringLiteral("ab") : QStringLiteral("ab") + typed);
    QCOMPARE(m_program->prompter.texts(), refused ? QStringList{"Character not permited"} : QStringList{});
}

void TestMainWindow::accessibleNamesAreCaptions() {
    MainWindow& w = window();
    QCOMPARE(w.entry()->Combo1->accessibleName(), QStringLiteral("Creditor"));
    QCOMPARE(w.entry()->DTPicker1->accessibleName(), QStringLiteral("Date"));
    QCOMPARE(w.entry()->Text1[2]->accessibleName(), QStringLiteral("Payment $"));
    QCOMPARE(w.entry()->Text1[3]->accessibleName(), QStringLiteral("Confirmation"));
    QCOMPARE(w.details()->Text2[0]->accessibleName(), QStringLiteral("Login URL"));
    QCOMPARE(w.details()->Text2[1]->accessibleName(), QStringLiteral("Username"));
    QCOMPARE(w.details()->Text2[2]->accessibleName(), QStringLiteral("Password"));
}

void TestMainWindow::everyControlHasAName() {
    MainWindow& w = window();
    QStringList names;
    for (QWidget* widget : w.findChildren<QWidget*>()) {
        // A control is anything reachable by Tab, any tool button, or one of three named widgets
        // that take no focus but still need a name.
        const bool control = (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QToolButton*>(widget) ||
                             QStringList{"Image1", "Label2", "Picture2"}.contains(widget->objectName());
        // A combo box's or date picker's own editor is part of it; the box carries the name.
        const QWidget* parent = widget->parentWidget();
        const bool inner = qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
        // Hidden widgets are skipped, as are editors inside combos and spin boxes such as the date
        // picker.
        if (!control || inner || !widget->isVisibleTo(&w))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        // On failure, the message names the widget by object name and class name.
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
        names.append(name);
    }
    // What a screen reader reads out for the main window's controls.
    for (const char* expected : {"Creditor", "Date", "Confirmation", "Payment $", "Login URL", "Username", "Password",
                                 "Mask the password", "Open URL", "Go", "Payments", "Quit Quorvane", "Add", "Store",
                                 "Remove", "Config", "Window", "Report", "Help"})
        QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
}

void TestMainWindow::tabOrderFollowsTheWindow() {
    MainWindow& w = window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.entry()->Combo1->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* named = focus;
        // Focus may land on an inner editor with no name; the nearest named ancestor stands for
        // it, or an empty string if there is none.
        while (named && named->accessibleName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        order.append(named ? named->accessibleName() : QString());
        // Each Tab goes to whatever holds the focus now, so the loop follows the real focus chain
        // starting from Creditor.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Confirmation comes before Payment $, and the address box comes last, after the password
    // mask.
    QCOMPARE(order, (QStringList{"Creditor", "Date", "Confirmation", "Payment $", "Username", "Password",
                                 "Mask the password", "Login URL"}));
    // From the find box (Ctrl+F) Tab goes on to its More button, then into the grid below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Find"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("More find choices"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.FlexGr));
}

// The window's width is fixed; a desktop with a large font must not push the last toolbar button (and its
// menu arrow) under the quit picture.
void TestMainWindow::toolbarFitsBesideTheQuitPicture_data() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("usual font") << 9.0;
    QTest::newRow("large desktop font") << 12.0;
}

void TestMainWindow::toolbarFitsBesideTheQuitPicture() {
    QFETCH(qreal, points);
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(points);
    // The larger font is in place only while the window is built, and is restored at once so later
    // tests keep the usual font.
    QApplication::setFont(large);
    MainWindow& w = window();
    QApplication::setFont(before);
    const QWidget* quit = w.Picture2;
    // Only visible buttons whose object name starts with "Toolbar1." are checked.
    for (const QToolButton* button : w.findChildren<QToolButton*>()) {
        if (!button->objectName().startsWith(u"Toolbar1.") || !button->isVisible())
            continue;
        // The button's origin is mapped into the quit picture's parent, so both x positions are in
        // the same coordinates.
        const QRect place(button->mapTo(quit->parentWidget(), QPoint(0, 0)), button->size());
        // QRect::right is x + width - 1, so a button at 300 that is 60 wide ends at 359 and needs
        // the picture to start at 360 or later.
        QVERIFY2(place.right() < quit->x(), qPrintable(button->objectName()));
        // A button narrower than its size hint would have its text or menu arrow clipped.
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
