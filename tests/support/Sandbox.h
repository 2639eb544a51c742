#pragma once

#include "platform/Descriptor.h"

#include <map>
#include <string>
#include <vector>

/// Where the upgrade tests serve packages, numbered as the unit's ports are: the sandbox keeps it free with them.
constexpr int kUpgradeServerPort = 8001;

/// A unit's own corner of the host: a temporary root folder, and a port offset that no other test holds.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

    const std::string& Folder() const { return m_folder; }
    int PortOffset() const { return m_portOffset; }

    /// Takes another offset whose ports are free, as a second unit on the same host would, and gives this one back.
    void MoveToAnotherPortOffset();

    // Files by their paths on the unit.
    std::string HostPath(const std::string& unitPath) const { return m_folder + unitPath; }
    bool HasFile(const std::string& unitPath) const;
    std::string FileText(const std::string& unitPath) const;
    void PutFile(const std::string& unitPath, const std::string& content) const;
    void DeleteFile(const std::string& unitPath) const;

    /// The files below a folder, each with a stamp that any write or replacement changes.
    using FileStamps = std::map<std::string, std::string>;
    FileStamps StampFiles(const std::string& unitFolder) const;

    /// The processes that work in a folder of the unit: by their working folder, or an argument that lies in it. Each
    /// is its id and its command line.
    using Processes = std::map<int, std::string>;
    Processes ProcessesInside(const std::string& unitFolder = "/") const;

    /// Makes every save of the file fail, even for root, and leaves the file itself as it is.
    void BlockSavesOf(const std::string& unitPath) const;
    void AllowSavesOf(const std::string& unitPath) const;

private:
    std::string m_folder;
    int m_portOffset = 0;
    Descriptor m_reservation;
};
