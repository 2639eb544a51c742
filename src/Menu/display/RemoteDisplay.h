#pragma once

#include "Menu/display/Display.h"
#include "platform/VSocket.h"

constexpr int kRemoteDisplayPort = 9877;

class RemoteDisplayException : public DisplayException {
public:
    using DisplayException::DisplayException;
    void show() const override;
};

/// The menu on another host: a frame goes out for every change, and each byte that comes back is a key code.
class RemoteDisplay : public Display {
public:
    /// Throws RemoteDisplayException when the host cannot be reached.
    RemoteDisplay(const std::string& host, int rows, int columns);

    void Show() override;
    Key Read() override;

    /// The image is the last frame sent.
    int Read(std::span<uint8_t> buffer) override { return CopyFrame(m_lastFrame, buffer); }

private:
    std::unique_ptr<VSocket> m_connection;
    std::optional<Frame> m_lastFrame;
};
