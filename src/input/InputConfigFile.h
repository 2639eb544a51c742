#pragma once

// The files of the input configurations: their names, and their three top-level elements.

#include "settings/SettingsFile.h"

class InputSettings;
class VideoFormat;

/// A configuration with the default of the input that uses it. The logo input has a file of its own, whatever `config`.
SettingsFile InputConfigFile(int config, int input);

/// A configuration with the default of those that are no input's own.
SettingsFile SharedInputConfigFile(int config);

/// The element "Saved": 0 in a configuration that was deleted or never saved. Throws ticpp::Exception without it.
int ReadSavedFlag(const ticpp::Document& document);

/// 0, or eERR_FAILED with the old file intact.
[[nodiscard]] int WriteInputConfig(const SettingsFile& file, bool saved, const InputSettings& settings,
                                   const VideoFormat& format);
