#pragma once

#include "prefs/pref_items.h"
#include "store/write_result.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QStringList>

class SettingsStore;

// The preferences record: 18 items "key=value" joined by "|" (and the clipboard delay after them when it is
// not the default), ended by a character of code 2, scrambled as a whole and kept in the per-user setting
// "RegMask".
namespace Preferences {

inline constexpr char16_t EndMark = 2;
inline constexpr int ItemCount = PrefItems::ItemCount;

QString applicationName();
QString section();
QString settingKey();

// The keys in record order; all are five characters but the password's.
const QStringList& keys();

// The plain record of the items' values, slots 1 to 18 in stored order. No value when a value would break
// the record apart: a "|" or an end mark in it.
std::optional<QString> buildRecord(const PrefItems& items);
// The stored record's items, unscrambled and split; none when nothing is stored.
QStringList readItems(const SettingsStore& store);
// Scrambles and stores a plain record: NotStorable when it holds a character the record cannot carry,
// NotWritable when the settings store could not be written.
WriteResult storeRecord(SettingsStore& store, const QString& plainRecord);

// The stored items as the preferences dialog reads them: by key, not by position. Each known item's value
// goes into its slot of into, and applied runs with that slot before the next item is read, so that a key
// that comes twice is applied twice; the slots filled are returned in stored order, items with an unknown
// key left out. The reading ends before the first check or colour item whose value is not a number (a check
// state must be 0, 1 or 2): the dialog stops there and leaves the rest of its controls as they are.
QList<PrefItems::Slot> keyedItems(const QStringList& items, PrefItems& into,
                                  const std::function<void(PrefItems::Slot)>& applied = {});

} // namespace Preferences

// Stores the items as the preferences record. A minutes text whose leading number is below 2 becomes "2"
// first, in items too, so that the dialog shows what was stored. A record that cannot be stored (a "|" or a
// character outside the files' code page in a text, a settings store that cannot be written) leaves the
// earlier record as it was and says why.
WriteResult SavePreferences(SettingsStore& store, PrefItems& items);

// Fills slots 1 onward by position from the stored record; other slots keep what they hold. A record of
// more than 18 items fills slots 1 to 18 only.
void LoadPreferences(const SettingsStore& store, PrefItems& items);
