#include "system/FWUpdate_util.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/SystemReset.h"
#include "common/SysErrors.h"
#include "common/Version.h"
#include "platform/Process.h"
#include "settings/ProductSettings.h"
#include "system/PackageSignature.h"
#include "system/UpgradeDescription.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"

#include <array>
#include <cstdio>

namespace {

constexpr const char* kDescriptionName = "mxr_upgrade.json";
constexpr const char* kPackageName = "MXRTarball.tar.gz";
constexpr const char* kScriptName = "install.sh";

std::string DescriptionPath()
{
    return GetBinPath() + kDescriptionName;
}

std::string CommandText(const Program& program)
{
    std::string text;
    for (const std::string& argument : program.arguments)
        text.append(text.empty() ? "" : " ").append(argument);
    return text;
}

int RunLogged(const Program& program)
{
    DebugPrintf(kLogGeneral, "system(%s)\n", CommandText(program).c_str());
    return RunProgram(program) == 0 ? eSUCCESS : eERR_FAILED;
}

// Every channel waits for a download. By default wget would keep trying for hours, and its own time-out only limits
// each wait for the next bytes, which a server that trickles never lets strike. So each download has a limit overall.

/// The description and a signature: a few hundred bytes at most.
constexpr Duration kSmallFileLimit = 15s;

/// More than 300 MB on a network of 10 Mbit/s, which is more than /tmp/ can hold.
constexpr Duration kPackageLimit = 5min;

Program DownloadProgram(const std::string& url, const std::string& path, Duration limit)
{
    return {.arguments = {"wget", "-T", "15", "-t", "1", "-O", path, url}, .timeLimit = limit};
}

/// What a failed download has written is deleted: it may be what filled the flash or the RAM.
int Download(const std::string& url, const std::string& path, Duration limit)
{
    const int status = RunLogged(DownloadProgram(url, path, limit));
    if (status != eSUCCESS)
        RemoveFile(path);
    return status;
}

void DeleteDescription()
{
    RunLogged({{"rm", DescriptionPath()}});
}

std::optional<UpgradeDescription> ReadDescription()
{
    File file(DescriptionPath(), File::Mode::Read);
    if (!file) {
        ErrorPrintf(kLogGeneral, "json file not found\r\n");
        return std::nullopt;
    }
    std::array<char, UpgradeDescription::kExaminedSize> content;
    const ptrdiff_t size = file.Read(content.data(), content.size());
    return UpgradeDescription({content.data(), size > 0 ? static_cast<size_t>(size) : 0});
}

/// Fetches the package that the description links, and its signature.
bool DownloadPackage(const UpgradeDescription& description)
{
    const std::optional<std::string> link = description.Link();
    if (!link)
        return false;
    printf("File to get %s\r\n", link->c_str());

    const std::string package = GetFTPPath() + kPackageName;
    if (!RemoveFile(package + kSignatureSuffix))
        return false;
    for (const auto& [suffix, limit] : {std::pair{"", kPackageLimit}, std::pair{kSignatureSuffix, kSmallFileLimit}}) {
        const std::string url = *link + suffix;
        const std::string path = package + suffix;
        if (Download(url, path, limit) != eSUCCESS) {
            ErrorPrintf(kLogGeneral, "Couldn't download %s\r\n", url.c_str());
            return false;
        }
        DebugPrintf(kLogGeneral, "system(%s) DONE\n", CommandText(DownloadProgram(url, path, limit)).c_str());
    }
    return true;
}

/// Runs a step of the installation.
bool RunStep(const Program& program)
{
    if (RunProgram(program) != 0) {
        ErrorPrintf("Fail\n");
        return false;
    }
    DebugPrintf("Done\n");
    return true;
}

/// Checks a package and unpacks it in the download folder.
bool Unpack(const std::string& path)
{
    // A stick could give other bytes at every read, so what is checked and what is unpacked is one copy of our own.
    const std::string copy = GetFTPPath() + kPackageName;
    if (path != copy && CopyFile(path, copy) != eSUCCESS) {
        ErrorPrintf("Couldn't copy %s to %s\n", path.c_str(), copy.c_str());
        return false;
    }
    if (!IsPackageAuthentic(copy, path + kSignatureSuffix))
        return false;

    // Else a package without a script would run that of an earlier one.
    const std::string script = GetFTPPath() + kScriptName;
    if (!RemoveFile(script)) {
        ErrorPrintf("Couldn't delete %s\n", script.c_str());
        return false;
    }

    DebugPrintf("Extract install file %s...\n", path.c_str());
    return RunStep({{"/bin/tar", "-xzf", copy, "-C", GetFTPPath()}});
}

bool RunInstallScript()
{
    const std::string folder = GetFTPPath();
    const std::string script = folder + kScriptName;
    if (!FileExists(script)) {
        DebugPrintf("Install script %s not found\n", script.c_str());
        return false;
    }
    DebugPrintf("Install script %s found\n", script.c_str());

    // Only the script's process changes its folder.
    DebugPrintf("Changing directory to %s\n", folder.c_str());
    if (!GetFileInfo(folder).value_or(FileInfo()).isFolder) {
        ErrorPrintf("Couldn't change directory to %s\n", folder.c_str());
        return false;
    }
    DebugPrintf("Executing %s...", script.c_str());
    return RunStep({.arguments = {"/bin/sh", script}, .workingFolder = folder});
}

} // namespace

int WebGetFile()
{
    const std::string& server = GetProductSettings()->updateServer;
    if (server.empty()) {
        ErrorPrintf(kLogGeneral, "No update server is configured\r\n");
        return eERR_FAILED;
    }
    return Download("http://" + server + "/MXR/" + kDescriptionName, DescriptionPath(), kSmallFileLimit);
}

int ProcessUpgradeJSONFile(std::string& version)
{
    const std::optional<UpgradeDescription> description = ReadDescription();
    if (!description)
        return eERR_UPGRADE_FILE_MISSING;
    DeleteDescription();

    const std::optional<FirmwareVersion> available = description->AvailableVersion();
    if (!available)
        return eERR_FAILED;

    const FirmwareVersion own = FirmwareVersion::Parse(kSoftwareVersion);
    printf("Comparing %s with %s\r\n", available->Text().c_str(), own.Text().c_str());
    if (*available <= own)
        return eSUCCESS;

    version = available->Text();
    printf("Need to get new firmware %s\r\n", version.c_str());
    return kNewerFirmwareAvailable;
}

int CheckFirmwareUpdate(eFirmwareState& state, std::string& version)
{
    DeleteDescription();
    if (WebGetFile() != eSUCCESS) {
        ErrorPrintf(kLogGeneral, "wget failed\r\n");
        state = eFirmwareState::ServerUnreachable;
        return eSUCCESS;
    }
    const int result = ProcessUpgradeJSONFile(version);
    state = result == kNewerFirmwareAvailable ? eFirmwareState::NewerAvailable : eFirmwareState::NothingNewer;
    return result;
}

int FirmwareUpdate()
{
    if (WebGetFile() != eSUCCESS)
        return eERR_FAILED;
    const std::optional<UpgradeDescription> description = ReadDescription();
    if (!description)
        return eERR_FAILED;

    const bool downloaded = DownloadPackage(*description);
    DeleteDescription();
    return downloaded ? Install(kPackageName) : eERR_FAILED;
}

int Install(const std::string& name)
{
    return InstallFromPath(GetFTPPath() + name);
}

int InstallFromPath(const std::string& path)
{
    if (!FileExists(path)) {
        DebugPrintf("Install file %s does not exist\n", path.c_str());
        return eERR_FAILED;
    }
    if (!Unpack(path) || !RunInstallScript())
        return eERR_FAILED;

    ShowResettingMessage();
    DebugPrintf("Rebooting the system\n");
    SystemReset();
    return eSUCCESS;
}

void DeleteInterruptedDescription()
{
    if (FileExists(DescriptionPath()) && !RemoveFile(DescriptionPath()))
        ErrorPrintf(kLogGeneral, "Couldn't delete %s\r\n", DescriptionPath().c_str());
}

void ShowResettingMessage()
{
    GetMenuManagerIF()->SendSystemMessageTitle("Resetting...\n\n\n\n");
}
