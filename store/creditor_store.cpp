/*
 * Two creditor stores answer the same append and rewrite calls. The legacy store hands each call
 * to the scrambled-file functions for its path. The vault store holds the decoded CreditorBook in
 * memory and saves the whole vault on every change. It replaces m_book only after a save succeeds,
 * so a failed write leaves memory as it was. Its other sections, kept by tag, are carried through
 * every rewrite.
 */
#include "store/creditor_store.h"

#include "store/creditor_list.h"

LegacyCreditorStore::LegacyCreditorStore(QString path)
    : m_path(std::move(path)) {}

QStringList LegacyCreditorStore::entries() const {
    return readCreditorFile(m_path);
}

WriteResult LegacyCreditorStore::append(const QString& plainEntry) {
    return appendCreditorLine(m_path, plainEntry);
}

WriteResult LegacyCreditorStore::rewrite(const QStringList& plainEntries) {
    return rewriteCreditorFile(m_path, plainEntries);
}

VaultCreditorStore::VaultCreditorStore(QString path, CreditorVault vault, CreditorBook book)
    : m_path(std::move(path))
    , m_vault(std::move(vault))
    , m_book(std::move(book)) {}

// Appending is a full rewrite with the new entry at the end.
WriteResult VaultCreditorStore::append(const QString& plainEntry) {
    return rewrite(m_book.entries + QStringList{plainEntry});
}

WriteResult VaultCreditorStore::rewrite(const QStringList& plainEntries) {
    // The other sections are carried over so that rewriting the entries does not drop them.
    CreditorBook next{plainEntries, m_book.otherSections};
    if (const WriteResult written = m_vault.save(m_path, next); !written)
        return written;
    m_book = std::move(next);
    return WriteError::None;
}

// Gives the first section with the tag, or an empty array when there is none, which is the same
// result as an empty body.
QByteArray VaultCreditorStore::section(QByteArrayView tag) const {
    for (const VaultSection& section : m_book.otherSections) {
        if (section.tag == tag)
            return section.body;
    }
    return {};
}

// Tags must be exactly four bytes. Every section with the tag is replaced, and an empty body
// removes the tag altogether.
WriteResult VaultCreditorStore::setSection(QByteArrayView tag, const QByteArray& body) {
    if (tag.size() != 4)
        return WriteError::NotStorable;
    CreditorBook next = m_book;
    next.otherSections.removeIf([&](const VaultSection& section) { return section.tag == tag; });
    if (!body.isEmpty())
        next.otherSections.append({tag.toByteArray(), body});
    if (const WriteResult written = m_vault.save(m_path, next); !written)
        return written;
    m_book = std::move(next);
    return WriteError::None;
}
