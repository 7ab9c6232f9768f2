/*
 * Implements the test doubles declared alongside it. A prompter pops scripted replies from a queue
 * and logs every message and file request. A buffer device stops accepting writes once its byte
 * allowance is spent. A temporary program folder builds a services bundle from the settings file
 * and the fakes. A reply that is missing or of the wrong kind fails the running test, but the call
 * still returns a harmless answer.
 */
#include "fakes.h"

#include "prefs/preferences.h"

#include <QStringList>

#include <QDir>
#include <QFile>
#include <QTest>

// Pops the oldest scripted reply. With none left, it fails the test and returns Cancel, so the
// code under test still gets an answer. The text passed in names the dialog in the failure, as in
// "unscripted open file dialog".
ScriptedPrompter::Reply ScriptedPrompter::next(const char* what) {
    if (m_replies.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted %1").arg(QLatin1StringView(what))), __FILE__, __LINE__);
        return Prompt::Answer::Cancel;
    }
    return m_replies.dequeue();
}

Prompt::Answer ScriptedPrompter::ask(const Prompt::Message& message) {
    m_messages.append(message);
    // The message is logged before the reply is taken, so messages() holds it even when the script
    // has run out.
    const Reply reply = next(qPrintable(QStringLiteral("message \"%1\"").arg(message.text)));
    // Only an Answer fits a message box. A queued path or colour means the script is out of step
    // with the calls.
    if (const auto* answer = std::get_if<Prompt::Answer>(&reply))
        return *answer;
    QTest::qFail("a message box got a file or colour answer", __FILE__, __LINE__);
    return Prompt::Answer::Cancel;
}

QString ScriptedPrompter::openFile(const Prompt::FileRequest& request) {
    // File dialogs are logged as pseudo-messages carrying the request title, so texts() shows them
    // in call order among the message boxes.
    m_messages.append({QStringLiteral("<open file>"), request.title});
    m_fileRequests.append(request);
    const Reply reply = next("open file dialog");
    // A reply of any other kind, including the Cancel given for an empty script, reads as no file
    // chosen: an empty string.
    const auto* path = std::get_if<QString>(&reply);
    return path ? *path : QString();
}

QString ScriptedPrompter::saveFile(const Prompt::FileRequest& request) {
    m_messages.append({QStringLiteral("<save file>"), request.title});
    m_fileRequests.append(request);
    const Reply reply = next("save file dialog");
    const auto* path = std::get_if<QString>(&reply);
    return path ? *path : QString();
}

std::optional<int> ScriptedPrompter::chooseColor(int) {
    m_messages.append({QStringLiteral("<colour>")});
    const Reply reply = next("colour dialog");
    // A reply that is not a colour yields nullopt. The initial colour is ignored.
    const auto* color = std::get_if<std::optional<int>>(&reply);
    return color ? *color : std::nullopt;
}

QStringList ScriptedPrompter::texts() const {
    QStringList all;
    for (const auto& message : m_messages)
        all.append(message.text);
    return all;
}

qint64 FailingDevice::writeData(const char* data, qint64 length) {
    // Writes at most the remaining room. With room 10, a 16-byte write accepts 10, and the next
    // write returns -1.
    const qint64 accepted = std::min(length, m_room);
    if (accepted <= 0)
        return -1;
    m_room -= accepted;
    return QBuffer::writeData(data, accepted);
}

// Members initialise in declaration order, so services, built from dir, settings and the fakes,
// must stay declared after all of them.
TestProgram::TestProgram()
    : settings(SettingsStore::inFile(dir.filePath(QStringLiteral("settings.ini"))))
    , services{dir.path(), settings, prompter, clock, shell, exit} {}

void TestProgram::writeData(const QString& name, const QByteArray& bytes) const {
    // The data subfolder is made on demand, and mkpath also succeeds when it already exists.
    QDir().mkpath(dir.path() + QStringLiteral("/data"));
    QFile file(dataFile(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QTest::qFail("cannot write a fixture file", __FILE__, __LINE__);
    file.write(bytes);
}

QByteArray TestProgram::readData(const QString& name) const {
    QFile file(dataFile(name));
    // A missing or unreadable file reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestProgram::storePreferences(std::initializer_list<std::pair<int, const char*>> changed) {
    // The design defaults, less the monthly backup and the on-top start, which would act on their own.
    PrefItems values = PrefItems::designDefaults();
    values.setState(PrefItems::MnBK, 0);
    values.setState(PrefItems::ontp, 0);
    for (const auto& [slot, value] : changed) {
        // The password's slot takes the password itself.
        if (slot == PrefItems::Password)
            values.setPassword(QString::fromLatin1(value));
        else
            values.setText(PrefItems::Slot(slot), QString::fromLatin1(value));
    }
    // A record that cannot be built fails the test just as a failed store does.
    const std::optional<QString> record = Preferences::buildRecord(values);
    if (!record || !Preferences::storeRecord(settings, *record))
        QTest::qFail("cannot store the preferences", __FILE__, __LINE__);
}
