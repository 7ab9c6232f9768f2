/*
 * Converts the preferences between PrefItems and the scrambled per-user setting. buildRecord joins
 * each slot's key-and-value item with "|" and closes it with the end mark, storeRecord encodes and
 * scrambles that text into the settings store, and readItems reverses those steps into a list of
 * items. Two readers use that list: LoadPreferences fills slots by position, while keyedItems
 * matches each item by its key for the dialog. SavePreferences raises the shut-down minutes, then
 * builds and stores in that order, so a record that cannot be built is never written.
 */
#include "prefs/preferences.h"

#include "platform/settings_store.h"
#include "store/number_text.h"
#include "store/scramble.h"
#include "store/text_codec.h"

namespace Preferences {

QString applicationName() {
    return QStringLiteral("Brellick");
}
QString section() {
    return QStringLiteral("Quorvane");
}
QString settingKey() {
    return QStringLiteral("RegMask");
}

const QStringList& keys() {
    // Built once, on the first call, from the key table, so the list keeps the record's order.
    static const QStringList all = [] {
        QStringList keys;
        for (const PrefItems::Key& entry : PrefItems::keyTable())
            keys.append(entry.key.toString());
        return keys;
    }();
    return all;
}

std::optional<QString> buildRecord(const PrefItems& items) {
    QString record;
    for (const PrefItems::Key& entry : PrefItems::keyTable()) {
        // The clipboard delay is written only when it differs from the default: at 20 seconds the
        // record ends after the 18 items every record has.
        if (entry.slot == PrefItems::ClrS && items.clipboardSeconds() == PrefItems::DefaultClipboardSeconds)
            continue;
        // A "|" or an end mark inside a value would shift every later item into the wrong slot: a
        // password holding one could never be typed right again.
        const QString item = items.item(entry.slot);
        if (item.contains(u'|') || item.contains(QChar(EndMark)))
            return std::nullopt;
        // The bar goes between items and never after the last one: 18 items give 17 bars.
        if (!record.isEmpty())
            record += u'|';
        record += item;
    }
    // readItems cuts the decoded text at this mark, so anything that follows it is dropped.
    record += QChar(EndMark);
    return record;
}

QStringList readItems(const SettingsStore& store) {
    const QByteArray stored = store.value(section(), settingKey());
    // Unscrambled with the same key that storeRecord uses, then decoded.
    QString text = TextCodec::decode(ScrambleText(stored, PreferencesKey()));
    const qsizetype end = text.indexOf(QChar(EndMark));
    if (end >= 0)
        text.truncate(end);
    QStringList items;
    qsizetype start = 0;
    // Splits by hand. An empty text gives no items. A trailing bar adds no empty item, because the
    // loop ends once start reaches the size, but two bars in a row do give one. Example: "a||b"
    // gives "a", "" and "b".
    while (start < text.size()) {
        qsizetype bar = text.indexOf(u'|', start);
        if (bar < 0)
            bar = text.size();
        items.append(text.mid(start, bar - start));
        start = bar + 1;
    }
    return items;
}

WriteResult storeRecord(SettingsStore& store, const QString& plainRecord) {
    // Encoding fails on a character the files' code page cannot carry; nothing is written then, so
    // the earlier record stays.
    const std::optional<QByteArray> bytes = TextCodec::encode(plainRecord);
    if (!bytes)
        return WriteError::NotStorable;
    if (!store.setValue(section(), settingKey(), ScrambleText(*bytes, PreferencesKey())))
        return WriteError::NotWritable;
    return WriteError::None;
}

QList<PrefItems::Slot> keyedItems(const QStringList& items, PrefItems& into,
                                  const std::function<void(PrefItems::Slot)>& applied) {
    // The password's key is ten characters long and the others five, so it is tested first, by
    // prefix. Its value is everything after the whole key, and setPassword stores it behind the
    // same prefix that password() strips.
    static const QString passwordKey = PrefItems::keyOf(PrefItems::Password).key.toString();
    QList<PrefItems::Slot> out;
    for (const QString& item : items) {
        if (item.startsWith(passwordKey)) {
            into.setPassword(item.mid(passwordKey.size()));
            out.append(PrefItems::Password);
            if (applied)
                applied(PrefItems::Password);
            continue;
        }
        // Any other item is matched by its first five characters. An item with an unknown key is
        // skipped and reading goes on.
        const std::optional<PrefItems::Slot> slot = PrefItems::slotOf(QStringView(item).left(5));
        if (!slot)
            continue;
        into[*slot] = item.mid(5);
        const PrefItems::Kind kind = PrefItems::keyOf(*slot).kind;
        // A check or colour value must read as a number, and a check state must lie in 0 to 2. The
        // first value that does not ends the reading: its text is already in into, but its slot is
        // neither returned nor applied.
        if (kind == PrefItems::Kind::Check || kind == PrefItems::Kind::Colour) {
            const std::optional<int> number = into.number(*slot);
            if (!number || (kind == PrefItems::Kind::Check && (*number < 0 || *number > 2)))
                return out;
        }
        out.append(*slot);
        if (applied)
            applied(*slot);
    }
    return out;
}

} // namespace Preferences

WriteResult SavePreferences(SettingsStore& store, PrefItems& items) {
    // This changes the caller's items, which is why they are not const. Example: "0" or "1"
    // becomes "2", while "15" stays.
    if (NumberText::leadingNumber(items.shutDownMinutes()) < 2)
        items.setText(PrefItems::ShTm, QStringLiteral("2"));
    const std::optional<QString> record = Preferences::buildRecord(items);
    if (!record)
        return WriteError::NotStorable;
    return Preferences::storeRecord(store, *record);
}

void LoadPreferences(const SettingsStore& store, PrefItems& items) {
    const QStringList read = Preferences::readItems(store);
    // Item n fills slot n+1 with its first five characters cut off, whatever key they hold. At
    // most 18 items are read this way.
    for (qsizetype n = 0; n < read.size() && n < Preferences::ItemCount; ++n)
        items[int(n + 1)] = read.at(n).mid(5);
    // The one item that may follow, by its key: a longer record from elsewhere fills nothing more.
    const QString clipboardKey = PrefItems::keyOf(PrefItems::ClrS).key.toString();
    // The clipboard item is taken only as the nineteenth item and only with its key; anything else
    // there leaves ClrS as it was.
    if (read.size() > Preferences::ItemCount && read.at(Preferences::ItemCount).startsWith(clipboardKey))
        items[PrefItems::ClrS] = read.at(Preferences::ItemCount).mid(clipboardKey.size());
}
