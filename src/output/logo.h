#pragma once

#include "common/VideoTypes.h"

#include <array>
#include <cstdint>
#include <string>

class AtomicFile;

/// The three stored logos: still frames captured from the program output, kept in files and played back from the frame
/// store, logo n from bank n - 1. A logo is valid only while its size is that of the program output.
///
/// Logo numbers run from 1 to kLogoCount; the getters answer false for any other. Everything needs the command lock.
class LOGO {
public:
    /// Checks the saved logos and loads the valid ones. Needs the program output's format.
    LOGO();

    /// Captures the program picture. On failure the previous logo stays. The caller ends the progress display. Also
    /// fails, over a stored logo, when the program's freeze state could not be given back after the capture.
    int SaveLogo(int logo);
    int DeleteLogo(int logo);

    /// Loads every valid logo whose bank does not hold it yet, and returns the first failure. The caller ends the
    /// progress display.
    int LoadLogos();
    /// The same with the front panel's progress, which it ends; success where every valid logo is in its bank. For the
    /// start, and for the input monitor, which loads what a refused load left out, as the start would have.
    int LoadMissingLogos();
    void InvalidateLoadedLogos();

    /// Checks the logos against their settings, their files and the program output's size.
    void ValidateLogoFiles();
    void UpdateLogoStatus(int logo, int width, int height);

    /// "BLACK" (no logo), "[EMPTY]", "[1024x768]" or "[INVALID 1024x768]".
    std::string GetFormatStatus(int logo) const;

    // By the logo settings alone.
    static bool LogoSelectionSaved(int logo);
    static bool LogoSelectionValid(int logo); ///< the recorded size fits, saved or not

    // As found at the last check.
    bool GetValidSavedLogo(int logo) const;
    bool GetSavedLogo(int logo) const;
    bool GetLogoLoaded(int logo) const;
    bool AnyValidSavedLogos() const { return GetValidSavedLogoInfo() != 0; }
    int GetValidSavedLogoInfo() const; ///< bit n - 1 for logo n
    int GetSavedLogoInfo() const;

    void SetSavedLogo(int logo, bool saved) { SlotOf(logo).saved = saved; }
    void SetLogoResMatch(int logo, bool matches) { SlotOf(logo).sizeMatches = matches; }
    void SetLogoLoaded(int logo, bool loaded) { SlotOf(logo).loaded = loaded; }

    static void SetFSWriteAddr(int logo); ///< the bank that a capture fills
    static int SetFSReadAddr(int logo);   ///< the bank that is shown

    // Transfers to and from a bank (LogoTransfer.cpp)

    /// Reads the bank out into a file, which the caller commits.
    static int WriteMXRLogoImageToFile(int logo, AtomicFile& file);
    int WriteMXRLogoFileToImage(int logo);

    /// Fills the bank with a grey ramp. The caller ends the progress display.
    int WriteMXRTestLogoToImage(int logo);

    static std::string GetFileName(int logo);
    static uint64_t GetFileSize(int width, int height);

private:
    struct Slot {
        bool saved = false;
        bool sizeMatches = false;
        bool loaded = false;
    };

    Slot& SlotOf(int logo) { return m_slots.at(logo - 1); }
    static int BankOf(int logo) { return logo - 1; }
    static int Capture();
    static int StoreCapture(int logo);

    std::array<Slot, kLogoCount> m_slots;
};

/// A caller that arrives while another thread constructs the store waits for it.
LOGO* GetLOGO();

/// What the selected logo is when there is none: black.
constexpr int kNoLogo = 0;

constexpr bool IsLogoNumber(int logo)
{
    return logo >= 1 && logo <= kLogoCount;
}
