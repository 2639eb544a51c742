#pragma once

// Firmware upgrade, from the update server or from a file (see docs/upgrade.md). Every function blocks until its work
// is done. They share files, so their callers hold the command lock.

#include <string>

/// The numbers appear in the reply of FWCHECK.
enum class eFirmwareState { NothingNewer = 0, NewerAvailable = 1, ServerUnreachable = 2 };

/// The positive result of a check that found a newer version.
constexpr int kNewerFirmwareAvailable = 200;

/// Downloads the server's description of its newest firmware.
int WebGetFile();

/// Reads the downloaded description and deletes it. Returns kNewerFirmwareAvailable and stores that version's text, 0
/// when it is no newer than ours, or a failure.
int ProcessUpgradeJSONFile(std::string& version);

/// The two steps above. Returns the result of the second, or 0 when it came to none.
int CheckFirmwareUpdate(eFirmwareState& state, std::string& version);

// These return 0 once the reboot into the new firmware has been started, else eERR_FAILED. None compares versions:
// installing an equal or older one is the way to repair a unit or to go back.

/// Downloads and installs the package that the server's description links to.
int FirmwareUpdate();

/// Installs a package of the download folder.
int Install(const std::string& name);

/// Installs a package, provided that the file beside it, `path`.sig, holds its signature.
int InstallFromPath(const std::string& path);

/// For start-up. Every reader deletes the description, so one that a start finds was being downloaded when the power
/// failed: it is cut short, and may be what filled the flash.
void DeleteInterruptedDescription();

/// Tells the front panel that the unit is about to reboot.
void ShowResettingMessage();
