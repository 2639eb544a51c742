#pragma once

#include "Menu/client/MenuEvents.h"
#include "util/GenericMUTEX.h"

#include <memory>
#include <string>
#include <string_view>

class VSocket;

/// The application's end of the menu's event socket. Any thread may call it, also under the command lock: nothing here
/// waits for the menu's lock. A lost connection is made again by the next call.
///
/// Every operation returns a status; eERR_FAILED means that no menu is listening, which most callers can ignore.
class MenuManagerIF {
public:
    /// Longer titles and messages are cut.
    static constexpr size_t kMaxTextLength = 27;

    MenuManagerIF();
    ~MenuManagerIF();

    /// Connects unless connected.
    int CheckSocket();

    /// Has the menu redraw with fresh values.
    int SendMenuRefreshEvent();
    int SendLockoutEvent(PanelMode mode);
    int SendDisplayBrightnessEvent(int level);
    int SendOverHeatEvent();

    /// 0 to 100 draws the bar under the last title; kProgressDone brings the menu back.
    int SendProgressBarEvent(int percent);
    int SendProgressBarTitle(std::string_view text);

    /// Covers the menu with the text until ESC is pressed. An empty text removes it.
    int SendSystemMessageTitle(std::string_view text);
    int SendRandomFPEvent(bool on);

    // Each waits up to 10 s for its line and always returns 0; without an answer the text is empty.
    int GetMenuManagerSwVer(std::string& text);
    int GetFrontPanelSwVer(std::string& text);
    int GetFrontPanelType(std::string& text);

    /// The panel controller's self-test result. eERR_TIMEOUT without an answer in 10 s, eERR_INVALID_RESPONSE when the
    /// controller did not answer properly; `result` is then unchanged.
    int FrontPanelDiag(uint8_t& result);

private:
    int SendEvent(MenuEvent event, int value = 0, std::string_view text = {});
    int SendText(MenuEvent event, std::string_view text);
    int Query(MenuEvent event, size_t maxLength, std::string& line);
    int QueryText(MenuEvent event, std::string& text);

    // The caller holds m_mutex.
    int Connect();
    int CreateSocket();
    int SendToMenuManager(std::string_view message);
    int FlushMenuManagerRXBuff();
    int ReadLineFromMenuManager(std::string& line, size_t maxLength);

    std::unique_ptr<VSocket> m_socket; ///< null while not connected
    GenericMUTEX m_mutex{"MenuManagerIF"};
};

MenuManagerIF* GetMenuManagerIF();
