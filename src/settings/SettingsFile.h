#pragma once

#include "common/SysErrors.h"
#include "settings/ticpp.h"

#include <string>

/// A settings file and its factory copy. Whatever writes the file leaves the old one or the new one, whole.
class SettingsFile {
public:
    /// Both names are relative to the XML folder, such as "logo/LogoSettings.xml".
    SettingsFile(const std::string& name, const std::string& defaultName);

    const std::string& Path() const { return m_path; }
    const std::string& DefaultPath() const { return m_defaultPath; }

    /// Makes a missing file from the factory copy, and says so on standard output.
    void VerifyExists() const;

    // Both throw ticpp::Exception when their file cannot be read or parsed.
    ticpp::Document Load() const;
    ticpp::Document LoadDefault() const;

    /// The file; if it is damaged (which is logged) the factory copy; failing that an empty document, which gives a
    /// record its defaults. A damaged file stays until the next save.
    ticpp::Document LoadOrDefault() const;

    /// The start of every settings file: the declaration and the comment " MXR <subject> Settings ".
    static ticpp::Document NewDocument(const std::string& subject);

    // Each returns 0, or logs the failure and returns eERR_FAILED.
    [[nodiscard]] int Save(const ticpp::Document& document) const;
    int FactoryReset() const;

private:
    std::string m_path;
    std::string m_defaultPath;
};

/// A document by its full path. Throws ticpp::Exception when the file cannot be read or parsed.
ticpp::Document LoadXmlFile(const std::string& path);

/// Prints "Exception <activity> <subject>.xml" and the exception's text. Returns eERR_FAILED.
int ReportXmlException(const char* activity, const char* subject, const ticpp::Exception& exception);
