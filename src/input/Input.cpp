// The input's life, its commands, its signal types, and the video object that goes with them.

#include "input/Input.h"

#include "board/EDID.h"
#include "board/FPGA.h"
#include "board/hdcp.h"
#include "cmd/Command.h"
#include "input/InputCommandHandler.h"
#include "input/InputConfigFile.h"
#include "input/InputConfigManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideoFactory.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

// Guards against a map entry that is no configuration number: with such an entry, input 3 falls
// back to configuration 3, its own.
int MappedConfig(int input)
{
    const int config = GetSystemSettings()->GetInputMapNum(input);
    return InputConfigManager::IsConfigNumber(config) ? config : input;
}

bool IsAnalogType(eInputTypes type)
{
    return type == eInputTypes::RGB || IsDecoderType(type);
}

} // namespace

std::string TypeString(eInputTypes type)
{
    switch (type) {
    case eInputTypes::RGB:
        return "Analog";
    case eInputTypes::YC:
        return "YC";
    case eInputTypes::CVBS:
        return "CVBS";
    case eInputTypes::SDI:
        return "SDI";
    case eInputTypes::DVI:
        return "DVI";
    case eInputTypes::YPbPr:
        return "YPBPR";
    default:
        return "";
    }
}

// The initialisers depend on the order in which the header declares the members: m_File takes
// m_FileNum, and so has to be declared after it.
Input::Input(int number)
    : m_InputNum(number), m_FileNum(MappedConfig(number)), m_File(InputConfigFile(m_FileNum, number))
{
    VerifyInputSettingsFileExists();
    LoadAtStartup();
}

// Defined here because the header only forward-declares the handler and video classes, and a
// unique_ptr needs the complete type to delete what it owns.
Input::~Input() = default;

int Input::ProcessCmd(Command* cmd)
{
    // Looked up with find(), as operator[] would add a null handler for each unknown id. A found
    // handler needs no null test, since SetCommandHandler() stores none.
    const auto entry = m_CmdHandlerMap.find(cmd->GetCommand());
    return entry == m_CmdHandlerMap.end() ? eERR_NOT_ALLOWED : entry->second->HandleCommand(cmd);
}

int Input::GetStartNum() const
{
    return eCMD_INPUT_FIRST;
}

int Input::GetEndNum() const
{
    return eCMD_INPUT_LAST;
}

void Input::SetCommandHandler(int id, std::unique_ptr<InputCommandHandler> handler)
{
    // Both bounds are exclusive: the FIRST and LAST ids, which GetStartNum() and GetEndNum()
    // report, can get no handler themselves.
    if (handler && id > eCMD_INPUT_FIRST && id < eCMD_INPUT_LAST)
        m_CmdHandlerMap[id] = std::move(handler);
}

eInputTypes Input::GetDefaultType() const
{
    if (IsDVIConn())
        return eInputTypes::DVI;
    if (IsSDI())
        return eInputTypes::SDI;
    if (m_InputNum == kLogoInput)
        return eInputTypes::Logo;
    // A bad number is only reported; the caller still gets RGB, so there is a type to go on with
    // in any case.
    if (!IsInputNumber(m_InputNum))
        ErrorPrintf("GetDefaultType had invalid Input Number %d\n", m_InputNum);
    return eInputTypes::RGB;
}

bool Input::IsValidInputTypeBasedOnConnector(eInputTypes type) const
{
    const auto check = [this](bool valid, const char* kind) {
        if (!valid)
            printf("Invalid %s type on input %d\n", kind, m_InputNum);
        return valid;
    };

    // The limit takes in the DVI inputs as well as the ones before them, because a DVI connector
    // can also carry an analog signal.
    if (IsAnalogType(type))
        return check(m_InputNum <= kLastDviInput, "CVBS, YC, YPPR, ANALOG");
    if (type == eInputTypes::SDI)
        return check(IsSDI(), "SDI");
    if (type == eInputTypes::DVI)
        return check(IsDVIConn(), "DVI");
    if (type == eInputTypes::Logo)
        return check(m_InputNum == kLogoInput, "Logo");
    printf("Invalid input type of %d on input %d\n", ToInt(type), m_InputNum);
    return false;
}

bool Input::IsAnalogDVI(eInputTypes type) const
{
    return IsDVIConn() && IsAnalogType(type);
}

bool Input::IsAnalog(eInputTypes type) const
{
    // Below the first DVI input the type is not looked at. On a DVI connector the type decides:
    // RGB gives true, DVI false.
    return m_InputNum < kFirstDviInput || IsAnalogDVI(type);
}

bool Input::IsAnalogThruDecoder(const std::string& formatName, eInputTypes type) const
{
    return IsAnalog(type) && IsDecoderFormatName(formatName);
}

// Not a pure query: it may rewrite the destination's type. SDI stored for a DVI input, for
// example, becomes DVI in the stored or live settings, and the result is then DVID_RGB or
// DVID_SMPTE by colour space.
eInputVideoType Input::DerivedInputVideoType(eDest_tag dest)
{
    eInputTypes type = GetDestType(dest);
    if (!IsValidInputTypeBasedOnConnector(type)) {
        const std::string where = dest == eDest_tag::Undefined ? "DEST_UNDEF" : "dest " + std::to_string(ToInt(dest));
        printf("DerivedInputVideoType changed %s from invalid type %d to type %d\n", where.c_str(), ToInt(type),
               ToInt(GetDefaultType()));
        type = GetDefaultType();
        Store(&tag_sInputSettings::Type, type, dest);
    }

    // Matters only for DVI and for the default branch; the other types lead to one video type
    // whatever the colour space.
    const bool rgb = GetDestSettings(dest).ColorSpace == eColorSpace::RGB;
    switch (type) {
    case eInputTypes::YC:
        return eInputVideoType::SVID_SMPTE;
    case eInputTypes::CVBS:
        return eInputVideoType::COMP_SMPTE;
    case eInputTypes::YPbPr:
        return eInputVideoType::YPBPR_DECODER_SMPTE;
    case eInputTypes::SDI:
        return eInputVideoType::SDI_SMPTE;
    case eInputTypes::Logo:
        return eInputVideoType::LOGO_RGB;
    case eInputTypes::DVI:
        return rgb ? eInputVideoType::DVID_RGB : eInputVideoType::DVID_SMPTE;
    default:
        // RGB ends up here. On a DVI connector it means the analog pins, elsewhere the plain
        // analog input.
        if (IsDVIConn())
            return rgb ? eInputVideoType::DVIA_RGB : eInputVideoType::DVIA_SMPTE;
        return rgb ? eInputVideoType::RAW_RGB : eInputVideoType::RAW_SMPTE;
    }
}

int Input::CreateInputVideo(eDest_tag dest)
{
    const eInputVideoType type = DerivedInputVideoType(dest);
    // Built before the old object is let go, so a failure leaves the current object and
    // m_InputVideoType as they were. The two change together, because UpdateInputVideoType() takes
    // the one as the description of the other.
    std::unique_ptr<InputVideo> video = InputVideoFactory::CreateInputVideo(type, this);
    if (!video) {
        ErrorPrintf("Input::Select failed\n");
        return eERR_FAILED;
    }
    m_pInputVideo = std::move(video);
    m_InputVideoType = type;
    return eSUCCESS;
}

int Input::DeleteInputVideo()
{
    // m_InputVideoType keeps its last value; UpdateInputVideoType() tests the pointer before it
    // compares the type.
    m_pInputVideo.reset();
    return eSUCCESS;
}

int Input::UpdateInputVideoType(eDest_tag dest)
{
    if (!m_pInputVideo)
        return eSUCCESS;
    if (DerivedInputVideoType(dest) != m_InputVideoType) {
        if (const int status = CreateInputVideo(dest); status < 0)
            return status;
    }
    // A second comparison, since the object serves both destinations: a change made for A may
    // already have replaced it while B is still routed for the former type. Undefined stops here,
    // after the object has been brought up to date but before any routing.
    if (!IsMainDest(dest) || GetInputSettingsIF()->GetInputVideoType(dest) == m_InputVideoType)
        return eSUCCESS;

    // The new route may bring up the DVI picture, and with it the source's protection.
    if (IsDVI(GetDestType(dest))) {
        // Names the input only for the role, preview or program, whose port this destination is
        // now. Prepare() has to come before the Route() below, which may bring up the picture.
        const ResourceManager* resources = GetResourceManager();
        OnAirChange coming;
        if (dest == resources->GetPreviewVXPPort())
            coming.previewInput = m_InputNum;
        if (dest == resources->GetProgramVXPPort())
            coming.programInput = m_InputNum;
        GetHDCP()->Prepare(coming);
    }
    return m_pInputVideo->Route(dest, true);
}

int Input::SetType(eInputTypes type, eDest_tag dest)
{
    // Stored first, because UpdateInputVideoType() reads the type back from the destination's
    // settings.
    StoreType(type, dest);
    UpdateInputVideoType(dest);
    return eSUCCESS;
}

void Input::StoreType(eInputTypes type, eDest_tag dest)
{
    DebugPrintf("Input(%d) SetType(%s) Dest(%d)\n", m_InputNum, TypeString(type).c_str(), ToInt(dest));
    Store(&tag_sInputSettings::Type, type, dest);
}

int Input::RoutePended()
{
    if (!m_pInputVideo)
        return eSUCCESS;

    ResourceManager* resources = GetResourceManager();
    int status = eSUCCESS;
    // With nothing pended the loop does not run and the result is eSUCCESS. For each destination
    // the resource manager is told of the route before the video object carries it out.
    for (const eDest_tag dest : resources->GetDestsByStatus(m_InputNum, tag_eDestStatus::Pended)) {
        resources->Route(m_InputNum, dest);
        if (GetFPGA()->PreviewMezzInstalled())
            resources->Route(m_InputNum, eDest_tag::Mezz);
        status = m_pInputVideo->Route(dest, true);
    }
    return status;
}

int Input::RouteMatrixModePended(ePipSelect pip, eDest_tag dest)
{
    if (!m_pInputVideo)
        return eSUCCESS;

    GetResourceManager()->routePip(m_InputNum, dest, pip);
    // The mezzanine follows the first PIP only; a route for another one leaves it alone.
    if (GetFPGA()->PreviewMezzInstalled() && pip == ePipSelect::Pip1)
        GetResourceManager()->routePip(m_InputNum, eDest_tag::Mezz, pip);
    return m_pInputVideo->Route(dest, true);
}

int Input::SetEDID(int channel, const std::string& formatName)
{
    EDID* edid = GetEDIDPtr(channel);
    return edid ? edid->SetVideoFormat(formatName) : eERR_MISSING_OBJECT;
}

int Input::SetEDIDType(tag_eEdidInputType type) const
{
    EDID* edid = GetEDIDPtr(m_InputNum);
    return edid ? edid->SetEDIDType(type) : eERR_MISSING_OBJECT;
}

int Input::GetStatus(std::string& type, std::string& format, tag_eDestStatus status)
{
    // Without a video object both strings stay untouched, and unlike in the routing methods that
    // counts as a failure.
    return m_pInputVideo ? m_pInputVideo->GetStatus(type, format, status) : eERR_FAILED;
}

Input::DestState* Input::StateOf(eDest_tag dest)
{
    // The test also protects the array access: m_DestStates has two elements, so the main
    // destinations must number 0 and 1. Callers have to handle null for the rest, Undefined
    // included.
    return IsMainDest(dest) ? &m_DestStates[ToInt(dest)] : nullptr;
}

const Input::DestState* Input::StateOf(eDest_tag dest) const
{
    return IsMainDest(dest) ? &m_DestStates[ToInt(dest)] : nullptr;
}

int Input::SetValidVideo(bool valid, eDest_tag dest)
{
    if (DestState* state = StateOf(dest))
        state->validVideo = valid;
    else
        DebugPrintf("%s: Invalid dest (%d)\n", __func__, ToInt(dest));
    return eSUCCESS;
}

bool Input::GetValidVideo(eDest_tag dest) const
{
    if (const DestState* state = StateOf(dest))
        return state->validVideo;
    DebugPrintf("%s: Invalid dest (%d)\n", __func__, ToInt(dest));
    // Differs from the initial state of a main destination, which counts as valid until
    // SetValidVideo() says otherwise.
    return false;
}

int Input::SetInAutoAcquireMode(bool on)
{
    m_InputSettings.SetInAutoAcquireMode(on ? 1 : 0);
    return eSUCCESS;
}

bool Input::IsAutoAcquireEnabled() const
{
    const eAutoAcquireMode mode = GetSystemSettings()->GetAutoAcquireMode();
    // AllOn and AllOff overrule the input's own flag; it is consulted only in the remaining mode.
    // With AllOff the result is false even if the flag is set.
    return mode == eAutoAcquireMode::AllOn || (mode != eAutoAcquireMode::AllOff && GetInAutoAcquireMode());
}

tag_sInputSettings Input::GetDestSettings(eDest_tag dest) const
{
    // The result is a copy, so changing it has no effect until SetDestSettings() writes it back.
    // Store() does just that for a single field.
    return dest == eDest_tag::Undefined ? Retrieve() : GetInputSettingsIF()->RetrieveInputSettings(dest);
}

void Input::SetDestSettings(const tag_sInputSettings& settings, eDest_tag dest)
{
    // Hands over the whole record, not one field: start from a fresh GetDestSettings(), or older
    // values overwrite newer ones.
    if (dest == eDest_tag::Undefined)
        m_InputSettings.Update(settings);
    else
        GetInputSettingsIF()->UpdateInputSettings(settings, dest);
}

VideoFormat* Input::GetDestVideoFormat(eDest_tag dest) const
{
    // The stored format stays owned by the input, so the caller must not delete it.
    return dest == eDest_tag::Undefined ? GetVideoFormat() : GetInputSettingsIF()->GetVideoFormat(dest);
}
