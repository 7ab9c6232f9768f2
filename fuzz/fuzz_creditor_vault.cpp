// The encrypted creditor list's payload reader, fed any bytes as the decrypted payload: the file's tag keeps
// a stranger from reaching it, but a later version, or a bug of this one, may still write what it must
// read. What it reads must write back to what reads the same.

#include "fuzz_support.h"
#include "store/creditor_vault.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<CreditorBook> book =
        VaultPayload::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!book)
        return 0;
    const SecretBytes written = VaultPayload::encode(*book);
    FuzzSupport::check(!written.isNull(), "a payload that was read cannot be written");
    FuzzSupport::check(VaultPayload::decode(written.view()) == book, "a written payload reads back differently");
    return 0;
}
