#pragma once

#include <string>

/// Appended to a package's path or address, it names the signature.
constexpr const char* kSignatureSuffix = ".sig";

/// Whether the signature file holds the maker's Ed25519 signature of the package, as 64 raw bytes. The unit's copy of
/// the public key is upgrade.pub in the bin folder. The reason for a refusal goes to the error log.
bool IsPackageAuthentic(const std::string& packagePath, const std::string& signaturePath);
