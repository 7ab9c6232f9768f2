#pragma once

#include <array>
#include <optional>
#include <QString>

// The preferences record: the values by position, as they are stored, with each value's key and kind in
// one table, and read by meaning through the named accessors. Slot 0 is never used. Slot 18 holds "tyuh="
// followed by the password, because the reader cuts five characters off every item and the password's key
// is ten long.
struct PrefItems {
    enum Slot {
        Jan1 = 1, // automatic storage on January 1st
        UsYr,     // today's date as the storage name
        JanN,     // storage name
        MnBK,     // monthly backup
        MBKF,     // monthly backup path
        DBdl,     // removal leaves the log alone
        Shut,     // automatic shut-down
        ShTm,     // minutes until the shut-down
        Dupl,     // duplicated confirmation numbers allowed
        NPas,     // passwords never shown
        ontp,     // always on top at launch
        Nprf,     // settings command disabled
        Pass,     // settings require the password
        Aids,     // focus aids
        NoFo,     // colour where the focus is not
        SiFo,     // colour where the focus is
        PssL,     // password required at start
        Password, // "tyuh=" + the password: its hash, or in an older record the password itself
        ClrS,     // seconds a copied user name or password stays on the clipboard
    };
    static constexpr int Slots = 20;
    // The items every record has, read by position. ClrS follows them only when it differs from its default,
    // so that a record of someone who never changes it stays as it always was.
    static constexpr int ItemCount = 18;
    static constexpr int KeyCount = 19;
    static constexpr int DefaultClipboardSeconds = 20;

    // What a slot holds: a check state (0, 1 or 2 for grey), a text, a Windows RGB colour or the password.
    enum class Kind { Check, Text, Colour, Password };
    struct Key {
        Slot slot;
        QStringView key; // as it stands before the value in the stored record
        Kind kind;
    };
    // The record's items in stored order.
    static const std::array<Key, KeyCount>& keyTable();
    static const Key& keyOf(Slot slot) { return keyTable()[size_t(slot - 1)]; }
    // The item a key names: the password's ten-character key or a five-character one, matched exactly.
    static std::optional<Slot> slotOf(QStringView key);

    // The values the preferences dialog starts from before a record is read. The backup path's default
    // depends on the machine and is set by the dialog.
    static PrefItems designDefaults();

    std::array<QString, Slots> slot;

    QString& operator[](int k) { return slot[size_t(k)]; }
    const QString& operator[](int k) const { return slot[size_t(k)]; }
    // An option counts as set only when its text is exactly "1".
    bool isOn(Slot k) const { return slot[size_t(k)] == u"1"; }
    // A check state or a colour as a number; none when the text is not one.
    std::optional<int> number(Slot k) const;

    // By meaning. Two options count as set unless they are exactly "0", so that a record from before they
    // existed keeps them on.
    bool storeOnJanuaryFirst() const { return slot[Jan1] != u"0"; }
    bool dateAsStorageName() const { return isOn(UsYr); }
    const QString& storageName() const { return slot[JanN]; }
    bool monthlyBackup() const { return isOn(MnBK); }
    const QString& backupPath() const { return slot[MBKF]; }
    bool deleteDisabled() const { return isOn(DBdl); }
    bool shutDown() const { return isOn(Shut); }
    // As typed: the shut-down reads its leading number.
    const QString& shutDownMinutes() const { return slot[ShTm]; }
    bool duplicatesAllowed() const { return slot[Dupl] != u"0"; }
    bool neverShowPasswords() const { return isOn(NPas); }
    bool onTopAtLaunch() const { return isOn(ontp); }
    bool settingsClosed() const { return isOn(Nprf); }
    bool settingsNeedPassword() const { return isOn(Pass); }
    bool focusAids() const { return isOn(Aids); }
    int noFocusColor() const { return slot[NoFo].toInt(); }
    int focusColor() const { return slot[SiFo].toInt(); }
    bool passwordAtStart() const { return isOn(PssL); }
    // 0 for never; the default when the record holds none or a number out of range.
    int clipboardSeconds() const;
    // The stored password: slot 18 from its sixth character on.
    QString password() const { return slot[Password].mid(5); }

    // As the dialog writes them.
    void setState(Slot k, int state) { slot[size_t(k)] = QString::number(state); }
    void setColour(Slot k, int rgb) { slot[size_t(k)] = QString::number(rgb); }
    void setText(Slot k, const QString& text) { slot[size_t(k)] = text; }
    void setPassword(const QString& password) { slot[Password] = QStringLiteral("tyuh=") + password; }

    // The stored item of a slot: its key and its value.
    QString item(Slot k) const;
};
