#pragma once

#include <cstddef>
#include <QByteArrayView>
#include <QString>

// libsodium is ready for use: initialised once, on the first call, from whatever thread asks first. False
// only when the library cannot start (no source of randomness); nothing secret may then be made.
bool sodiumReady();

// Bytes that hold a secret (a key, a password's bytes, an opened creditor list): in libsodium's guarded
// memory, kept out of swap and core files where the system allows, fenced by guard pages, and wiped when
// freed. Move-only, so that no copy is left behind in ordinary memory.
class SecretBytes final {
public:
    SecretBytes() = default;
    // Zero-filled; empty (isNull()) when the memory could not be had.
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    static SecretBytes copyOf(QByteArrayView bytes);
    // The text's UTF-8 bytes; the ordinary copy made on the way is wiped.
    static SecretBytes utf8Of(const QString& text);

    bool isNull() const { return m_data == nullptr; }
    std::size_t size() const { return m_size; }
    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    QByteArrayView view() const { return {reinterpret_cast<const char*>(m_data), qsizetype(m_size)}; }

private:
    void release();

    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Wipes a buffer of ordinary memory that held a secret, in a way the compiler cannot leave out.
void wipe(void* data, std::size_t size);
