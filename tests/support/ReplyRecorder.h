#pragma once

#include "cmd/UserInterfaceTx.h"
#include "common/SysErrors.h"

#include <string>
#include <utility>

/// A reply channel that keeps what it is sent.
class ReplyRecorder : public UserInterfaceTx {
public:
    int TxData(std::string_view data) override
    {
        m_text += data;
        return eSUCCESS;
    }

    /// What has come since the last call.
    std::string Take() { return std::exchange(m_text, {}); }

private:
    std::string m_text;
};
