#pragma once

#include "Menu/display/Display.h"
#include "Menu/display/PanelKeyDecoder.h"
#include "platform/Platform.h"
#include "platform/VThread.h"

class VfdDisplayException : public DisplayException {
public:
    using DisplayException::DisplayException;
    void show() const override;
};

/// The unit's own front panel: display, keys with LEDs and knob, all behind one controller on a serial bus. The
/// controller pulls a line low while it holds a key event, and another while it holds steps of the knob.
class VfdDisplay : public Display {
public:
    /// Resetting the controller takes 2 s. Throws VfdDisplayException when a device cannot be opened.
    VfdDisplay(int rows, int columns, bool reset);

    void Show() override;

    using Display::Write;
    void Write(std::string_view text) override { WriteLines(text); }

    Key Read() override;

    /// The image is the last frame sent.
    int Read(std::span<uint8_t> buffer) override { return CopyFrame(m_lastFrame, buffer); }

    void LEDBlinkRate(uLedBlinkRate rate) override;

    // Each asks the controller, and gives a line with its newline.
    std::string GetVersionString() override;
    std::string GetTypeString() override;
    std::string GetFPDiagResult() override; ///< the newline alone when the controller does not answer properly

    void SaveDisplay() override { m_savedText = m_text; }
    void RestoreDisplay() override { m_text = m_savedText; }

private:
    enum class Request : uint8_t { KeyEvent = 0x05, Encoder = 0x06, Version = 0x07, SelfTest = 0x08 };
    enum class Outcome { Good, Short, BadChecksum };
    using VersionReply = std::array<uint8_t, 13>;

    /// The caller holds the bus lock.
    Outcome Exchange(Request request, Duration wait, std::span<uint8_t> reply);
    std::optional<VersionReply> ReadVersion(const char* subject);

    std::optional<Key> PollLines(int signalled);
    std::optional<Key> PollKeys();
    std::optional<Key> PollEncoder();

    /// The data byte of a key or encoder reply; nothing when the poll must break off. The caller holds the bus lock.
    std::optional<uint8_t> ReadEvent(Request request);

    // Closed in the reverse order.
    std::unique_ptr<DeviceNode> m_bus;
    std::unique_ptr<DeviceNode> m_keyLine;
    std::unique_ptr<DeviceNode> m_encoderLine;

    VMutex m_busMutex; ///< a leaf: held for one frame, one query or one whole poll
    std::optional<Frame> m_lastFrame;
    std::string m_savedText;

    // For Read() alone.
    PanelKeyDecoder m_keys;
    int m_rxErrorCount = 0;
    bool m_retry = false; ///< look at the lines again without waiting for them
    bool m_pause = false; ///< the controller needs a rest, which is taken without the bus lock
};
