#include "util/Paths.h"

#include "platform/VThread.h"
#include "util/Files.h"

#include <optional>
#include <vector>

std::string GetHomePath()
{
    return "/var/mxr/";
}

std::string GetBinPath()
{
    return GetHomePath() + "bin/";
}

std::string GetFPGAPath()
{
    return GetBinPath();
}

std::string GetGennumPath()
{
    return GetBinPath();
}

std::string GetHelpPath()
{
    return GetHomePath() + "help/";
}

std::string GetXMLPath()
{
    return GetHomePath() + "xml/";
}

std::string GetCalPath()
{
    return GetHomePath() + "cal/";
}

std::string GetListPath()
{
    return GetHomePath() + "list/";
}

std::string GetLogPath()
{
    return GetHomePath() + "log/";
}

std::string GetFTPPath()
{
    return "/tmp/";
}

std::string GetLogoPath()
{
    return "/mnt/nand/logo/";
}

std::string GetDiagPath()
{
    return {};
}

std::string GetNetworkPath()
{
    return "/etc/network/";
}

void VerifyFileSystemPaths()
{
    // Parents first.
    const std::string folders[] = {"/var",       "/var/mxr",   GetBinPath(),  GetHelpPath(), GetXMLPath(),
                                   GetFTPPath(), GetCalPath(), GetListPath(), GetLogPath(),  "/mnt/nand/logo"};
    for (const std::string& folder : folders)
        CreateDirectoryIfNeeded(folder);
}

void RemoveInterruptedWrites()
{
    // Each record of the settings has a folder of its own below the XML folder.
    std::vector<std::string> folders = {GetXMLPath(), GetCalPath(), GetLogoPath(), GetNetworkPath()};
    for (const std::string& name : ListFolder(GetXMLPath()).value_or(std::vector<std::string>{})) {
        const std::string folder = GetXMLPath() + name + "/";
        if (const std::optional<FileInfo> info = GetFileInfo(folder); info && info->isFolder)
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        RemoveInterruptedWritesIn(folder);
}

std::string GetHostName()
{
    static VMutex mutex;
    static std::string name;

    const VLock lock(mutex);
    if (name.empty()) {
        const std::string text = ReadFile("/etc/hostname").value_or("Invalid");
        name = text.substr(0, text.find('\n'));
    }
    return name;
}
