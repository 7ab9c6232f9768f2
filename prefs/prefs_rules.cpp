/*
 * Holds the preferences checks that need no window: the default backup path, the minutes and
 * password text rules, whether a text fits the record, what the Settings command may do, and the
 * breach log's presence and removal. Each function stands alone; the dialog sections call them
 * from their text guards and buttons.
 */
#include "prefs/prefs_rules.h"

#include "prefs/pref_items.h"
#include "store/data_folder.h"
#include "store/number_text.h"
#include "store/text_codec.h"

#include <QFile>
#include <QFileInfo>

namespace PrefsRules {

QString defaultBackupPath(const QString& documentsFolder) {
    if (documentsFolder.isEmpty())
        return {};
    QString path = documentsFolder;
    // The "/" is added only when missing, so "docs" and "docs/" both give "docs/".
    if (!path.endsWith(u'/'))
        path += u'/';
    return storableText(path) ? path : QString();
}

QString defaultBackupPath() {
    return defaultBackupPath(GetSpecialFolderPath(SpecialFolder::Documents));
}

QString minutesText(const QString& text) {
    // Example: "0" or "1" becomes "2", while "5" stays as typed.
    return NumberText::leadingNumber(text) < 2 ? QStringLiteral("2") : text;
}

QString withoutPasswordSeparators(const QString& text) {
    QString kept = text;
    kept.remove(u':');
    kept.remove(u'|');
    return kept;
}

bool storableText(const QString& text) {
    // Control characters, the end mark among them, are refused with the rest.
    return TextCodec::isStorable(text, TextCodec::Field::NoSeparator);
}

bool storableStorageName(const QString& text) {
    return storableText(text) && !text.contains(u'/') && !text.contains(u'\\');
}

SettingsAccess settingsAccess(const PrefItems& items) {
    // Closed takes precedence, even over a stored password.
    if (items.settingsClosed())
        return SettingsAccess::Closed;
    if (items.settingsNeedPassword() && !items.password().isEmpty())
        return SettingsAccess::AskPassword;
    return SettingsAccess::Open;
}

bool DeleteBreachLog(const ProgramFiles& files) {
    const QString log = files.breachLog();
    const QFileInfo info(log);
    // A dangling symbolic link does not exist as a file but still counts as something to remove.
    if (!info.exists() && !info.isSymLink())
        return false;
    // The log is kept hidden (owner-only elsewhere); make it an ordinary file again before removing it.
    if (info.isFile())
        QFile::setPermissions(log, QFile::permissions(log) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result is the removal's own: false when the file stays.
    return QFile::remove(log);
}

bool breachLogExists(const ProgramFiles& files) {
    return QFileInfo(files.breachLog()).isFile();
}

} // namespace PrefsRules
