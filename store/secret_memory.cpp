#include "store/secret_memory.h"

#include <cstring>
#include <QByteArray>
#include <sodium.h>
#include <utility>

bool sodiumReady() {
    // A function-local static is initialised once even when threads race to it.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

SecretBytes::SecretBytes(std::size_t size) {
    if (!sodiumReady())
        return;
    // A zero-sized request still gives a pointer of its own, so that an empty secret is not a failure.
    m_data = static_cast<unsigned char*>(sodium_malloc(size == 0 ? 1 : size));
    if (!m_data)
        return;
    m_size = size;
    sodium_memzero(m_data, size == 0 ? 1 : size);
}

SecretBytes::~SecretBytes() {
    release();
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void SecretBytes::release() {
    // sodium_free wipes the memory before it gives it back.
    if (m_data)
        sodium_free(m_data);
    m_data = nullptr;
    m_size = 0;
}

SecretBytes SecretBytes::copyOf(QByteArrayView bytes) {
    SecretBytes copy(std::size_t(bytes.size()));
    if (!copy.isNull() && bytes.size() > 0)
        std::memcpy(copy.m_data, bytes.data(), std::size_t(bytes.size()));
    return copy;
}

SecretBytes SecretBytes::utf8Of(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    SecretBytes copy = copyOf(utf8);
    wipe(utf8.data(), std::size_t(utf8.size()));
    return copy;
}

void wipe(void* data, std::size_t size) {
    // Needs no initialised library.
    if (data && size > 0)
        sodium_memzero(data, size);
}
