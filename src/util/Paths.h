#pragma once

// The unit's folders. Each path ends in "/", so a file name can be appended as it is.

#include <string>

std::string GetHomePath();
std::string GetBinPath();
std::string GetFPGAPath();
std::string GetGennumPath(); ///< the video processors' firmware
std::string GetHelpPath();
std::string GetXMLPath();
std::string GetCalPath();
std::string GetListPath();
std::string GetLogPath();
std::string GetFTPPath(); ///< downloads
std::string GetLogoPath();
std::string GetDiagPath();    ///< empty: the working folder
std::string GetNetworkPath(); ///< the network interfaces' configuration

/// Creates the folders that are missing.
void VerifyFileSystemPaths();

/// Removes what interrupted writes left in every folder of files that the unit replaces whole. For start-up, before
/// the commands and the threads that save run.
void RemoveInterruptedWrites();

/// The first line of /etc/hostname, or "Invalid" when there is no such file.
std::string GetHostName();
