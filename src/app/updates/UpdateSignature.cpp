/*
 * Checks an Ed25519 signature with OpenSSL functions looked up at run time. verify() first decodes
 * and measures its inputs, then asks crypto() for the function table, which is filled on first use
 * and shared by later calls. Every step that fails gives false, so true means the whole check was
 * carried out.
 */
#include "app/updates/UpdateSignature.h"
#include "platform/SharedLibrary.h"

#include <openssl/evp.h>

#include <memory>

namespace UpdateSignature {

namespace {

// The crypto library is opened for the first check, not at start: most runs
// never download an update, and it costs more than a megabyte once mapped.
struct Crypto {
    // decltype takes the exact signature from the OpenSSL header without calling the function, so
    // naming it here creates no link-time dependency.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) digestVerify = nullptr;

    // One missing function is enough to make verify() refuse.
    bool complete() const
    {
        return newRawPublicKey && freeKey && newContext && freeContext && verifyInit && digestVerify;
    }
};

template <typename Function>
void find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(platform::librarySymbol(library, name));
}

const Crypto& crypto()
{
    // A local static is initialised once, even with several threads calling. A failed load is kept
    // as well: it is not tried again during the run.
    static const Crypto functions = [] {
        Crypto c;
        void* library = platform::openSharedLibrary(CORVELLE_LIBCRYPTO);
        find(library, "EVP_PKEY_new_raw_public_key", c.newRawPublicKey);
        find(library, "EVP_PKEY_free", c.freeKey);
        find(library, "EVP_MD_CTX_new", c.newContext);
        find(library, "EVP_MD_CTX_free", c.freeContext);
        find(library, "EVP_DigestVerifyInit", c.verifyInit);
        find(library, "EVP_DigestVerify", c.digestVerify);
        return c;
    }();
    return functions;
}

} // namespace

bool verify(const QByteArray& data, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64)
{
    const auto decode = [](const QByteArray& text) {
        // Space or a newline around the text is accepted, but a stray character inside it fails
        // the decoding instead of being skipped.
        return QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto decodedKey = decode(publicKeyBase64);
    const auto decodedSignature = decode(signatureBase64);
    if (!decodedKey || !decodedSignature)
        return false;
    const QByteArray* key = &decodedKey.decoded;
    const QByteArray* signature = &decodedSignature.decoded;
    // Raw Ed25519 sizes, 44 and 88 characters in base64. Wrong sizes are turned away before the
    // library is opened.
    if (key->size() != 32 || signature->size() != 64)
        return false;

    const Crypto& c = crypto();
    if (!c.complete())
        return false; // a signature that cannot be checked is no proof
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        c.newRawPublicKey(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                          size_t(key->size())),
        c.freeKey);
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(c.newContext(), c.freeContext);
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL accepts no
    // separate digest for it.
    if (!context || c.verifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Compared with 1 because OpenSSL may return a negative value for an error, which would count
    // as true in a plain test. Ed25519 is verified in one call, so the whole download must be in
    // memory.
    return c.digestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->constData()),
                            size_t(signature->size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size()))
        == 1;
}

} // namespace UpdateSignature
