/*
 * Loads, saves and restores a settings file that has a factory copy, with both full paths fixed at
 * construction. Reading goes through LoadXmlFile(), which throws; writing and copying report by a
 * status instead, negative on failure.
 */
#include "settings/SettingsFile.h"

#include "common/SysErrors.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"

#include <cstdio>

ticpp::Document LoadXmlFile(const std::string& path)
{
    // A file that cannot be read ends in the same exception type as one that cannot be parsed, so
    // callers need one catch.
    const std::optional<std::string> text = ReadFile(path);
    if (!text)
        throw ticpp::Exception("Couldn't load " + path);
    return ticpp::Document::Parse(*text);
}

int ReportXmlException(const char* activity, const char* subject, const ticpp::Exception& exception)
{
    printf("Exception %s %s.xml%s\n", activity, subject, exception.what());
    return eERR_FAILED;
}

SettingsFile::SettingsFile(const std::string& name, const std::string& defaultName)
    : m_path(GetXMLPath() + name), m_defaultPath(GetXMLPath() + defaultName)
{
}

void SettingsFile::VerifyExists() const
{
    if (FileExists(m_path))
        return;
    const int status = CopyFile(m_defaultPath, m_path);
    printf("%s didn't exist. Copied %s.\n", m_path.c_str(), m_defaultPath.c_str());
    if (status < 0)
        printf("%s still doesn't exist!\n", m_path.c_str());
}

ticpp::Document SettingsFile::Load() const
{
    return LoadXmlFile(m_path);
}

ticpp::Document SettingsFile::LoadDefault() const
{
    return LoadXmlFile(m_defaultPath);
}

ticpp::Document SettingsFile::LoadOrDefault() const
{
    // The try is inside the loop, so a failure on the file moves on to the factory copy, and a
    // second failure falls through to the empty document.
    for (const std::string* path : {&m_path, &m_defaultPath}) {
        try {
            return LoadXmlFile(*path);
        } catch (const ticpp::Exception& exception) {
            ErrorPrintf("Cannot use %s: %s\n", path->c_str(), exception.what());
        }
    }
    return {};
}

ticpp::Document SettingsFile::NewDocument(const std::string& subject)
{
    ticpp::Document document;
    document.AppendDeclaration();
    document.AppendComment(" MXR " + subject + " Settings ");
    return document;
}

int SettingsFile::Save(const ticpp::Document& document) const
{
    // The document is turned into text in full before the file is touched.
    const int status = WriteFileAtomically(m_path, document.Print());
    if (status < 0)
        ErrorPrintf("Failed to write %s\n", m_path.c_str());
    return status;
}

int SettingsFile::FactoryReset() const
{
    const int status = CopyFile(m_defaultPath, m_path);
    if (status < 0)
        ErrorPrintf("Failed to copy %s to %s\n", m_defaultPath.c_str(), m_path.c_str());
    return status;
}
