/*
 * Ties each preference slot to its record key and kind, and reads slots back as numbers or as
 * key=value lines. The one table serves lookups both ways: from a key to its slot, and from a slot
 * to the key written before its value.
 */
#include "prefs/pref_items.h"

const std::array<PrefItems::Key, PrefItems::KeyCount>& PrefItems::keyTable() {
    static const std::array<Key, KeyCount> table = {{
        {Jan1, u"Jan1=", Kind::Check},  {UsYr, u"UsYr=", Kind::Check}, {JanN, u"JanN=", Kind::Text},
        {MnBK, u"MnBK=", Kind::Check},  {MBKF, u"MBKF=", Kind::Text},  {DBdl, u"DBdl=", Kind::Check},
        {Shut, u"Shut=", Kind::Check},  {ShTm, u"ShTm=", Kind::Text},  {Dupl, u"Dupl=", Kind::Check},
        {NPas, u"NPas=", Kind::Check},  {ontp, u"ontp=", Kind::Check}, {Nprf, u"Nprf=", Kind::Check},
        {Pass, u"Pass=", Kind::Check},  {Aids, u"Aids=", Kind::Check}, {NoFo, u"NoFo=", Kind::Colour},
        {SiFo, u"SiFo=", Kind::Colour}, {PssL, u"PssL=", Kind::Check}, {Password, u"1asdrtyuh=", Kind::Password},
        {ClrS, u"ClrS=", Kind::Text},
    }};
    return table;
}

std::optional<PrefItems::Slot> PrefItems::slotOf(QStringView key) {
    // This is a linear search over the table. The key must match including its trailing "=", and
    // an unknown key gives no slot.
    for (const Key& entry : keyTable()) {
        if (entry.key == key)
            return entry.slot;
    }
    return std::nullopt;
}

PrefItems PrefItems::designDefaults() {
    PrefItems items;
    const auto set = [&items](Slot k, const char16_t* text) { items.slot[size_t(k)] = QString::fromUtf16(text); };
    set(Jan1, u"1");
    set(UsYr, u"1");
    set(MnBK, u"1");
    set(DBdl, u"0");
    set(Shut, u"0");
    set(ShTm, u"10");
    set(Dupl, u"1");
    set(NPas, u"0");
    set(ontp, u"1");
    set(Nprf, u"0");
    set(Pass, u"0");
    set(Aids, u"1");
    set(NoFo, u"255");
    set(SiFo, u"49152");
    set(PssL, u"0");
    items.setPassword(QString());
    items.setText(ClrS, QString::number(DefaultClipboardSeconds));
    return items;
}

std::optional<int> PrefItems::number(Slot k) const {
    bool ok = false;
    // Spaces around the digits are ignored: " 15 " gives 15, while "abc" or an empty slot gives no
    // value.
    const int value = slot[size_t(k)].trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int PrefItems::clipboardSeconds() const {
    const std::optional<int> seconds = number(ClrS);
    // A value outside 0 to 3600, or one that cannot be read, falls back to the default. "4000" and
    // "-1" both give DefaultClipboardSeconds, while "0" stays 0.
    return seconds && *seconds >= 0 && *seconds <= 3600 ? *seconds : DefaultClipboardSeconds;
}

QString PrefItems::item(Slot k) const {
    const Key& entry = keyOf(k);
    // The password slot is written from password(), and every other slot from its stored text.
    // ShTm holding "10" gives "ShTm=10".
    return entry.key.toString() + (entry.kind == Kind::Password ? password() : slot[size_t(k)]);
}
