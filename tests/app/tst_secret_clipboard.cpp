#include "app/caption_label.h"
#include "app/entry_area.h"
#include "app/main_window.h"
#include "platform/clipboard.h"

#include "scripted.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// A user name or password leaves the clipboard after the delay and when the program ends, but only while
// the clipboard still holds what the program put there.
class TestSecretClipboard final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Clipboard::clear(); }
    void clearedAfterTheDelay_data();
    void clearedAfterTheDelay();
    void replacedByAnotherProgramIsLeftAlone_data();
    void replacedByAnotherProgramIsLeftAlone();
    void delayComesFromItsSource();
    void mainWindowCaptionsForget_data();
    void mainWindowCaptionsForget();
    // Last: the application's quit ends its event loop for good.
    void clearedAtQuit();

private:
    static void tick(SecretClipboard& secrets, int seconds) {
        for (int i = 0; i < seconds; ++i)
            secrets.tick();
    }
};

void TestSecretClipboard::clearedAfterTheDelay_data() {
    QTest::addColumn<int>("delay");
    QTest::newRow("one second") << 1;
    QTest::newRow("the default") << int(SecretClipboard::DefaultDelaySeconds);
    QTest::newRow("a minute") << 60;
}

void TestSecretClipboard::clearedAfterTheDelay() {
    QFETCH(int, delay);
    SecretClipboard secrets;
    QSignalSpy left(&secrets, &SecretClipboard::secondsLeftChanged);
    QSignalSpy released(&secrets, &SecretClipboard::released);
    secrets.put(QStringLiteral("pa55 w0rd"), delay);
    QCOMPARE(Clipboard::text(), QStringLiteral("pa55 w0rd"));
    QVERIFY(Clipboard::isMarkedSecret());
    QVERIFY(secrets.timer()->isActive());
    QCOMPARE(secrets.timer()->interval(), 1000);
    tick(secrets, delay - 1);
    QCOMPARE(Clipboard::text(), QStringLiteral("pa55 w0rd"));
    QCOMPARE(secrets.secondsLeft(), 1);
    QCOMPARE(released.size(), 0);
    secrets.tick();
    QCOMPARE(Clipboard::text(), QString());
    QCOMPARE(released.size(), 1);
    QVERIFY(!secrets.timer()->isActive());
    // Counted down one by one: delay, delay - 1, ... 1.
    QCOMPARE(left.size(), delay);
    QCOMPARE(left.first().first().toInt(), delay);
    QCOMPARE(left.last().first().toInt(), 1);
}

// Whatever replaced the secret on the clipboard is not the program's to take away: not even the same text
// without the program's marks.
void TestSecretClipboard::replacedByAnotherProgramIsLeftAlone_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("marked");
    QTest::newRow("another text") << "copied in an editor" << false;
    QTest::newRow("the same text, unmarked") << "pa55 w0rd" << false;
    QTest::newRow("another secret") << "someone else's" << true;
    QTest::newRow("emptied") << "" << false;
}

void TestSecretClipboard::replacedByAnotherProgramIsLeftAlone() {
    QFETCH(QString, other);
    QFETCH(bool, marked);
    SecretClipboard secrets;
    QSignalSpy released(&secrets, &SecretClipboard::released);
    secrets.put(QStringLiteral("pa55 w0rd"), 5);
    Clipboard::putText(other, marked);
    QCOMPARE(released.size(), 1);
    QVERIFY(!secrets.holdsOurs());
    tick(secrets, 10);
    secrets.clearIfOurs();
    QCOMPARE(Clipboard::text(), other);
    QCOMPARE(released.size(), 1);
}

void TestSecretClipboard::delayComesFromItsSource() {
    SecretClipboard secrets;
    QCOMPARE(secrets.delaySeconds(), 20);
    int setting = 3;
    secrets.setDelaySource([&setting] { return setting; });
    secrets.put(QStringLiteral("a"));
    QCOMPARE(secrets.secondsLeft(), 3);
    // 0: never by time, but still at quit.
    setting = 0;
    secrets.put(QStringLiteral("b"));
    QVERIFY(!secrets.counting());
    tick(secrets, 100);
    QCOMPARE(Clipboard::text(), QStringLiteral("b"));
    secrets.clearIfOurs();
    QCOMPARE(Clipboard::text(), QString());
}

void TestSecretClipboard::mainWindowCaptionsForget_data() {
    QTest::addColumn<int>("caption");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("user name") << 5 << "jane" << true;
    QTest::newRow("password") << 6 << "pa55" << true;
    QTest::newRow("login address, no secret") << 4 << "https://visa.example" << false;
}

void TestSecretClipboard::mainWindowCaptionsForget() {
    QFETCH(int, caption);
    QFETCH(QString, copied);
    QFETCH(bool, forgotten);
    TestProgram program;
    program.writeData(QStringLiteral("db.db"), QByteArray());
    std::unique_ptr<MainWindow> w = openMainWindow(program.services);
    w->details()->Text2[0]->setText(QStringLiteral("https://visa.example"));
    w->details()->Text2[1]->setText(QStringLiteral("jane"));
    w->details()->Text2[2]->setText(QStringLiteral("pa55"));
    QTest::mouseClick(w->details()->Label1[size_t(caption - 4)], Qt::LeftButton);
    QCOMPARE(Clipboard::text(), copied);
    SecretClipboard& secrets = SecretClipboard::shared();
    QCOMPARE(secrets.counting(), forgotten);
    tick(secrets, SecretClipboard::DefaultDelaySeconds);
    QCOMPARE(Clipboard::text(), forgotten ? QString() : copied);
}

void TestSecretClipboard::clearedAtQuit() {
    SecretClipboard& secrets = SecretClipboard::shared();
    secrets.put(QStringLiteral("pa55 w0rd"), 0);
    QCOMPARE(Clipboard::text(), QStringLiteral("pa55 w0rd"));
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QCOMPARE(Clipboard::text(), QString());
}

QTEST_MAIN(TestSecretClipboard)
#include "tst_secret_clipboard.moc"
