#pragma once

#include "store/creditor_vault.h"
#include "store/write_result.h"

#include <QString>
#include <QStringList>

// Where the creditor list is kept: the scrambled legacy file or the encrypted vault. The main window adds,
// changes and removes creditors through this, whichever form the list has.
class CreditorStore {
public:
    virtual ~CreditorStore() = default;

    // The plain entries ("name|user name|password|login address") as the list holds them now, in order.
    virtual QStringList entries() const = 0;
    // Adds one entry at the end.
    virtual WriteResult append(const QString& plainEntry) = 0;
    // Replaces the whole list; on failure the list on disk stays as it was.
    virtual WriteResult rewrite(const QStringList& plainEntries) = 0;

    // What the list keeps beside the creditors (the due-bill rules): only the encrypted list has a place for
    // it, and while it is encrypted nothing of it may lie in a plain file.
    virtual bool holdsSections() const { return false; }
    virtual QByteArray section(QByteArrayView) const { return {}; }
    // Writes the whole list with the section set (an empty body takes it out).
    virtual WriteResult setSection(QByteArrayView, const QByteArray&) { return WriteError::NotWritable; }
};

// data/creditors.dat: one scrambled line per creditor. An added creditor is appended; a change or removal
// writes the whole file anew.
class LegacyCreditorStore final : public CreditorStore {
public:
    explicit LegacyCreditorStore(QString path);

    QStringList entries() const override;
    WriteResult append(const QString& plainEntry) override;
    WriteResult rewrite(const QStringList& plainEntries) override;

private:
    QString m_path;
};

// data/creditors.qvx, opened: every change writes the whole vault with a fresh nonce. Sections other than
// the creditors are written back as they came.
class VaultCreditorStore final : public CreditorStore {
public:
    VaultCreditorStore(QString path, CreditorVault vault, CreditorBook book);

    QStringList entries() const override { return m_book.entries; }
    WriteResult append(const QString& plainEntry) override;
    WriteResult rewrite(const QStringList& plainEntries) override;
    bool holdsSections() const override { return true; }
    QByteArray section(QByteArrayView tag) const override;
    WriteResult setSection(QByteArrayView tag, const QByteArray& body) override;

    const CreditorBook& book() const { return m_book; }
    const CreditorVault& vault() const { return m_vault; }

private:
    QString m_path;
    CreditorVault m_vault;
    CreditorBook m_book;
};

// An encrypted list that did not open: nothing is shown and nothing written, so that no second list grows
// beside the one that could not be read.
class LockedCreditorStore final : public CreditorStore {
public:
    QStringList entries() const override { return {}; }
    WriteResult append(const QString&) override { return WriteError::NotWritable; }
    WriteResult rewrite(const QStringList&) override { return WriteError::NotWritable; }
    bool holdsSections() const override { return true; }
};
