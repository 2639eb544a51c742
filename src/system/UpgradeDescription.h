#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct FirmwareVersion {
    int majorNumber = 0;
    int minorNumber = 0;
    int patchNumber = 0;

    /// Reads up to three numbers with dots between them, from the text's first digit on. The rest are 0.
    static FirmwareVersion Parse(std::string_view text);

    /// Without leading zeros: "3.9.1".
    std::string Text() const;

    // NOLINTNEXTLINE(modernize-use-nullptr): the check trips over the comparison with 0 that the compiler generates
    auto operator<=>(const FirmwareVersion&) const = default;
};

/// What the update server says about its newest firmware. The file is JSON, but units have always searched its
/// beginning as plain text, and servers are written to that.
class UpgradeDescription {
public:
    /// What lies beyond is not looked at.
    static constexpr size_t kExaminedSize = 499;

    explicit UpgradeDescription(std::string_view content);

    /// Nothing when the description names no version.
    std::optional<FirmwareVersion> AvailableVersion() const;

    /// The package's address. Nothing unless it is a plain HTTP, HTTPS or FTP one.
    std::optional<std::string> Link() const;

private:
    /// The text from the key on; logs a key that is missing.
    std::optional<std::string_view> From(const char* key) const;

    std::string m_text;
};
