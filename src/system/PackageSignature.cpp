/*
 * Checks a package against a separate Ed25519 signature file, and says yes only when every step
 * succeeds. The key is read first, then the signature, and the package is mapped last, so a
 * missing key or signature ends the check before the package is opened. Each refusal logs its
 * reason and a path.
 */
#include "system/PackageSignature.h"

#include "platform/MappedFile.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"

#include <array>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

constexpr ptrdiff_t kSignatureSize = 64;

using PublicKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

/// Null unless the file holds an Ed25519 key.
PublicKey ReadPublicKey(const std::string& path)
{
    const std::string pem = ReadFile(path).value_or("");
    // The BIO reads the string's memory without a copy, so `pem` must outlive it. An unreadable
    // file gives empty text, which holds no key.
    const std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                           BIO_free);
    PublicKey key(source ? PEM_read_bio_PUBKEY(source.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // PEM can also carry other kinds, such as an RSA key, which would parse just as well.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

bool Refuse(const char* reason, const std::string& path)
{
    ErrorPrintf("Package refused: %s %s\n", reason, path.c_str());
    return false;
}

} // namespace

bool IsPackageAuthentic(const std::string& packagePath, const std::string& signaturePath)
{
    const std::string keyPath = GetBinPath() + "upgrade.pub";
    const PublicKey key = ReadPublicKey(keyPath);
    if (!key)
        return Refuse("no Ed25519 public key in", keyPath);

    std::array<unsigned char, kSignatureSize + 1> signature; // one more, to notice a file that is too long
    // A file of 65 bytes or more gives 65 and a short one less than 64, so both are refused.
    if (File(signaturePath, File::Mode::Read).Read(signature.data(), signature.size()) != kSignatureSize)
        return Refuse("no signature in", signaturePath);

    // Ed25519 takes its message in one piece. Nobody vouches for its size yet, and a copy could use up the memory.
    const MappedFile file(packagePath);
    const std::span<const uint8_t> package = file.Bytes();
    if (package.empty())
        return Refuse("cannot read", packagePath);

    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally, so no digest is named. Errors can be negative, so only 1 counts
    // as success.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(context.get(), signature.data(), kSignatureSize, package.data(), package.size()) != 1)
        return Refuse("wrong signature in", signaturePath);
    return true;
}
