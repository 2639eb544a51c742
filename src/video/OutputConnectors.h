#pragma once

// How commands and the settings files number the output connectors and their syncs.

/// The values of the option -o. An output has the number of its DVI connector, and its two connectors share everything
/// but their sync.
enum eOutputConnector : int { eProgramDVI = 1, eProgramAnalog = 2, ePreviewDVI = 3, ePreviewAnalog = 4 };

constexpr int kSyncPosHPosV = 1;
constexpr int kSyncPosHNegV = 2;
constexpr int kSyncNegHPosV = 3;
constexpr int kSyncNegHNegV = 4;
constexpr int kSyncComposite = 5;

constexpr int kFirstSync = kSyncPosHPosV;
constexpr int kLastDviSync = kSyncNegHNegV;
constexpr int kLastAnalogSync = kSyncComposite;
