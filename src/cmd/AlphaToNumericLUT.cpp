#include "cmd/AlphaToNumericLUT.h"

#include "cmd/Command.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned Listed = tag_sAlphaToNumeric::Listed;
constexpr unsigned Query = tag_sAlphaToNumeric::Query;
constexpr unsigned Binary = tag_sAlphaToNumeric::Binary;

// clang-format off
constexpr tag_sAlphaToNumeric sgsAlphaToNumericDebugLUT[] = {
    {"KXTHELP",   eCMD_KXTHELP,      0,              "Display this menu of Engineering commands"},
    {"DT",        eCMD_DT,           0,              "Test command "},
    {"MCS",       eCMD_MCS,          0,              "Test command "},
    {"FRR",       eCMD_FRR,          0,              "FPGA Register Read command "},
    {"FRW",       eCMD_FRW,          0,              "FPGA Register Write command "},
    {"IR",        eCMD_IR,           0,              "I2C Read command "},
    {"IW",        eCMD_IW,           0,              "I2C Write command "},
    {"SPIR",      eCMD_SPIR,         0,              "SPI Read command "},
    {"SPIW",      eCMD_SPIW,         0,              "SPI Write command "},
    {"RGBCAL",    eCMD_RGBCAL,       0,              "RGB Calibration"},
    {"YUVCAL",    eCMD_YUVCAL,       0,              "YUV Calibration"},
    {"TESTFS",    eCMD_TESTFS,       0,              "Test Output FrameStore"},
    {"CALMODE",   eCMD_CALMODE,      Query,          "Calibration Mode"},
    {"ITIMING",   eCMD_ITIMING,      0,              "Shows Input Timing Measurements"},
    {"ICLIST",    eCMD_ICLIST,       0,              "Displays Input Configurations"},
    {"VER",       eCMD_VER,          Listed | Query, "Display version info"},
};

constexpr tag_sAlphaToNumeric sgsAlphaToNumericSystemLUT[] = {
    {"IP",        eCMD_IP,           Listed | Query, "Set the IP Address"},
    {"DHCP",      eCMD_DHCP,         Listed | Query, "Set the DHCP Mode"},
    {"SUBNET",    eCMD_SUBNET,       Listed | Query, "Set the subnet mask"},
    {"GATEWAY",   eCMD_GATEWAY,      Listed | Query, "Set the gateway"},
    {"EMAC",      eCMD_EMAC,         Listed | Query, "Query the MAC address"},
    {"SAVE",      eCMD_SAVE,         Listed,         "Save the system configuration"},
    {"TRNTIME",   eCMD_TRNTIME,      Listed | Query, "Set the transition time"},
    {"AUTOSAVE",  eCMD_AUTOSAVE,     Listed | Query, "Set the auto-save mode"},
    {"AUTOCFG",   eCMD_AUTOCFG,      Listed | Query, "Set the auto-config mode"},
    {"AUTOTAKE",  eCMD_AUTOTAKE,     Listed | Query, "Set the auto-take mode"},
    {"CONTEXT",   eCMD_CONTEXT,      Listed | Query, "Set the menu context"},
    {"RESET",     eCMD_RESET,        Listed,         "Reset the unit"},
    {"REV",       eCMD_VER,          Listed | Query, "Display version info"},
    {"AUTOACQ",   eCMD_AUTOACQ,      Listed | Query, "Set the acquire mode"},
    {"VFDBRT",    eCMD_VFDBRT,       Listed | Query, "Set the display brightness"},
    {"HELP",      eCMD_HELP,         Listed,         "Shows this command list"},
    {"LOCKOUT",   eCMD_LOCKOUT,      Listed | Query, "Lock out front panel control"},
    {"TEMP",      eCMD_TEMP,         Listed | Query, "Get the system temperature"},
    {"FANCTRL",   eCMD_FANCTRL,      Listed,         "Control the fan"},
    {"FPUPDATE",  eCMD_FPUPDATE,     Listed,         "Request a front panel update"},
    {"SERIAL",    eCMD_SERIAL,       Listed | Query, "Change external serial port properties"},
    {"BLACK",     eCMD_BLACK,        Listed | Query, "Turn black on and off"},
    {"BACKGND",   eCMD_BACKGND,      Listed | Query, "Set Background Mode"},
    {"RBACKGND",  eCMD_RBACKGND,     Listed | Query, "Set Custom Background Color"},
    {"TECHNUM",   eCMD_TECHNUM,      Listed | Query, "Get tech support number"},
    {"IADJ",      eCMD_IADJ,         Listed | Query, "Selects the input path to adjust"},
    {"OSRC",      eCMD_OSRC,         Listed | Query, "Selects the source for the preview output"},
    {"ASSY",      eCMD_ASSY,         Query,          "Get the Board Assembly number"},
    {"HDCP",      eCMD_HDCP,         Listed | Query, "Set the HDCP mode"},
    {"HDCPSTAT",  eCMD_HDCPSTAT,     Listed | Query, "Get HDCP status"},
    {"SYSNAME",   eCMD_SYSNAME,      Query,          "Get system name"},
    {"FWCHECK",   eCMD_FWCHECK,      0,              "Firmware Web Upgrade Check"},
    {"FWUPDATE",  eCMD_FWUPDATE,     0,              "Firmware Web Upgrade"},
    {"USBUTIL",   eCMD_USBUTIL,      0,              "Firmware USB Upgrade"},
    {"UNITID",    eCMD_UNITID,       Listed | Query, "Orvane Unit ID"},
    {"CONMODE",   eCMD_CONMODE,      Listed | Query, "Orvane Connect Mode"},
    {"ORVANEIP",  eCMD_ORVANEIP,     Listed | Query, "Orvane IP Address"},
    {"ESTATUS",   eCMD_ESTATUS,      Query,          "Orvane Connect Status"},
    {"DIAG",      eCMD_DIAG,         Listed,         "Run diagnostics"},
    {"DIAGD",     eCMD_DIAGD,        Listed,         "Dump diagnostics log"},
    {"OMSG",      eCMD_OMSG,         Query,          "Enable logging of commands"},
    {"LCLR",      eCMD_LCLR,         Listed,         "Clear log"},
    {"LFEN",      eCMD_LFEN,         Listed,         "Enable logging to a file"},
    {"LINT",      eCMD_LINT,         Listed,         "Set file logging interval in seconds"},
    {"LDMP",      eCMD_LDMP,         Listed,         "Dump log"},
    {"KC>",       eCMD_KC_PROMPT,    0,              "Orvane prompt"},
    {"DEBUG>",    eCMD_DEBUG_PROMPT, 0,              "Orvane debug prompt"},
    {"OUTMODE",   eCMD_OUTMODE,      Listed | Query, "Output Display Mode"},
    {"PIPUNIT",   eCMD_PIPUNIT,      Listed | Query, "Set Pip Unit Display Mode"},
};

constexpr tag_sAlphaToNumeric sgsAlphaToNumericInputLUT[] = {
    {"EDID",      eCMD_EDID,         Listed | Query, "Set the input EDID format"},
    {"IBRT",      eCMD_IBRT,         Listed | Query, "Set the input brightness"},
    {"ICNT",      eCMD_ICNT,         Listed | Query, "Set the input contrast"},
    {"IRBRT",     eCMD_IRBRT,        Listed | Query, "Set the input RGB brightness"},
    {"IRCNT",     eCMD_IRCNT,        Listed | Query, "Set the input RGB contrast"},
    {"IHUE",      eCMD_IHUE,         Listed | Query, "Set the input hue"},
    {"ISAT",      eCMD_ISAT,         Listed | Query, "Set the input saturation"},
    {"ICRST",     eCMD_ICRST,        Listed | Query, "Reset the input configuration"},
    {"ISYNC",     eCMD_ISYNC,        Listed | Query, "Set the input sync type"},
    {"ICPHO",     eCMD_ICPHO,        Listed | Query, "Set the input clock phase"},
    {"IHTOTAL",   eCMD_IHTOTAL,      Listed | Query, "Set the input H total"},
    {"IVTOTAL",   eCMD_IVTOTAL,      Listed | Query, "Get the input V total"},
    {"IHATV",     eCMD_IHATV,        Listed | Query, "Set the input H active"},
    {"IVATV",     eCMD_IVATV,        Listed | Query, "Set the input V active"},
    {"IVPOS",     eCMD_IVPOS,        Listed | Query, "Set the input V position"},
    {"IHPOS",     eCMD_IHPOS,        Listed | Query, "Set the input H position"},
    {"IRES",      eCMD_IRES,         Listed | Query, "Set the input format"},
    {"ITYPE",     eCMD_ITYPE,        Listed | Query, "Set the input type"},
    {"ISMP",      eCMD_ISMP,         Listed | Query, "Set the input sample mode"},
    {"IAUTOC",    eCMD_IAUTOC,       Listed,         "Auto configure the input"},
    {"IAR",       eCMD_IAR,          Listed | Query, "Set the input aspect ratio"},
    {"PCOMP",     eCMD_PCOMP,        Listed | Query, "Set the input pulldown compensation mode"},
    {"ISLICE",    eCMD_ISLICE,       Listed | Query, "Set the input sync slice level"},
    {"ICSAV",     eCMD_ICSAV,        Listed,         "Save the input configuration"},
    {"ICDEL",     eCMD_ICDEL,        Listed,         "Delete an input configuration"},
    {"BLKVID",    eCMD_BLKVID,       Listed | Query, "Black program input"},
    {"ICREC",     eCMD_ICREC,        Listed | Query, "Recall an input configuration"},
    {"ISEL",      eCMD_ISEL,         Listed | Query, "Select an input"},
    {"TAKE",      eCMD_TAKE,         Listed,         "Transitions preview to program"},
    {"ICSP",      eCMD_ICSP,         Listed | Query, "Set the input color space"},
    {"IFILL",     eCMD_IFILL,        Listed | Query, "Set the input fill mode"},
    {"IHCROP",    eCMD_IHCROP,       Listed | Query, "Set the input horizontal crop"},
    {"IVCROP",    eCMD_IVCROP,       Listed | Query, "Set the input vertical crop"},
    {"IHPAN",     eCMD_IHPAN,        Listed | Query, "Set the input horizontal pan"},
    {"IVPAN",     eCMD_IVPAN,        Listed | Query, "Set the input vertical pan"},
    {"CBLEQ",     eCMD_CBLEQ,        Listed | Query, "Set the cable equalization"},
    {"ISTAT",     eCMD_ISTAT,        Listed | Query, "Returns the input status"},
    {"IMAP",      eCMD_IMAP,         Listed | Query, "Set the input configuration map"},
    {"EDIDTYPE",  eCMD_EDIDTYPE,     Listed | Query, "Set the input EDID type"},
    {"FREEZE",    eCMD_FREEZE,       Listed | Query, "Freeze the program picture"},
    {"IAVAIL",    eCMD_IAVAIL,       Listed | Query, "Input Channel present"},
    {"LOGOSEL",   eCMD_LOGOSEL,      Listed | Query, "Select a logo"},
    {"LOGOSAVE",  eCMD_LOGOSAVE,     Listed,         "Save the program picture as a logo"},
    {"LOGODEL",   eCMD_LOGODEL,      Listed,         "Delete a logo"},
    {"LOGOSTAT",  eCMD_LOGOSTAT,     Listed | Query, "Returns the logo status"},
    {"LOGOLOAD",  eCMD_LOGOLOAD,     0,              "Loads all Valid logos"},
    {"IADJRST",   eCMD_IADJRST,      Listed,         "Reset the Input Adjustments to defaults"},
    {"ISIZERST",  eCMD_ISIZERST,     Listed,         "Reset the Input Sizing to defaults"},
    {"IAUTOACQ",  eCMD_IAUTOACQ,     Listed | Query, "Input Source Acquire Mode"},
    {"PREVIEW",   eCMD_PREVIEW,      Listed | Query, "Select preview source or get status"},
    {"PROGRAM",   eCMD_PROGRAM,      Listed | Query, "Get program source status"},
    {"IDVISTAT",  eCMD_IDVISTAT,     Listed | Query, "Get number of input DVI connectors"},
    {"ICDL",      eCMD_ICDL,         Listed | Binary, "Load input config to unit (internal use)"},
};

constexpr tag_sAlphaToNumeric sgsAlphaToNumericPipLUT[] = {
    {"PENDPIP",   eCMD_PENDPIP,      Query,          "Set PIP pended mode"},
    {"PIPFREEZE", eCMD_PIPFREEZE,    Listed | Query, "Set PIP freeze mode"},
    {"PIPFULL",   eCMD_PIPFULL,      Listed,         "Set the Pip Size to full screen"},
    {"PIPHPOS",   eCMD_PIPHPOS,      Listed | Query, "Set the Pip horizontal position"},
    {"PIPHSIZE",  eCMD_PIPHSIZE,     Listed | Query, "Set the Pip horizontal size"},
    {"PIPISEL",   eCMD_PIPISEL,      Listed | Query, "Set the Pips Source to Pend"},
    {"PIPLIST",   eCMD_PIPLIST,      0,              "Displays Pip Configurations"},
    {"PIPREC",    eCMD_PIPREC,       Listed | Query, "Recall Pip Config"},
    {"PIPRST",    eCMD_PIPRST,       Listed,         "Reset Pip Size Pos to Defaults"},
    {"PIPSAV",    eCMD_PIPSAV,       Listed,         "Save Pip Config"},
    {"PIPSTAT",   eCMD_PIPSTAT,      Listed | Query, "Get Pip Status"},
    {"PIPVPOS",   eCMD_PIPVPOS,      Listed | Query, "Set the Pip vertical position"},
    {"PIPVSIZE",  eCMD_PIPVSIZE,     Listed | Query, "Set the Pip vertical size"},
};

constexpr tag_sAlphaToNumeric sgsAlphaToNumericOutputLUT[] = {
    {"ORES",      eCMD_ORES,         Listed | Query, "Set the output format"},
    {"OTPM",      eCMD_OTPM,         Listed | Query, "Set the output test pattern mode"},
    {"OTPT",      eCMD_OTPT,         Listed | Query, "Set the output test pattern type"},
    {"OGM",       eCMD_OGM,          Listed | Query, "Set the output gamma"},
    {"OCSAV",     eCMD_OCSAV,        Listed,         "Save the output configuration"},
    {"ORBM",      eCMD_ORBM,         Listed | Query, "Set the output raster box mode"},
    {"OSTAT",     eCMD_OSTAT,        Listed | Query, "Returns the output status"},
    {"OSYNC",     eCMD_OSYNC,        Listed | Query, "Set the output sync"},
    {"OAVAIL",    eCMD_OAVAIL,       Listed | Query, "Output channel available"},
    {"OSDI",      eCMD_OSDI,         Listed | Query, "SetOutput SDI type"},
    {"OSDISTAT",  eCMD_OSDISTAT,     Query,          "3G SDI Unit State"},
};
// clang-format on

constexpr CommandTable kTables[] = {
    {" --- DEBUG CMDS ---\r\n", sgsAlphaToNumericDebugLUT},   {" --- SYSTEM CMDS ---\r\n", sgsAlphaToNumericSystemLUT},
    {" --- INPUT CMDS ---\r\n", sgsAlphaToNumericInputLUT},   {" --- PIP CMDS ---\r\n", sgsAlphaToNumericPipLUT},
    {" --- OUTPUT CMDS ---\r\n", sgsAlphaToNumericOutputLUT},
};

/// No name stands in two tables, so the order of the search does not matter.
template <typename Predicate>
const tag_sAlphaToNumeric* FindRow(Predicate matches)
{
    for (const CommandTable& table : kTables) {
        const auto row = std::find_if(table.rows.begin(), table.rows.end(), matches);
        if (row != table.rows.end())
            return &*row;
    }
    return nullptr;
}

void prnHelpHeader(Command* cmd)
{
    cmd->SendString("\r\n Commands          Description\r\n");
    cmd->SendString(" --------  --------------------------------------\r\n");
}

void DisplayHelpItem(Command* cmd, const CommandTable& table, bool listedOnly)
{
    cmd->SendString(table.title);
    for (const tag_sAlphaToNumeric& row : table.rows) {
        if (!listedOnly || (row.flags & Listed))
            cmd->SendFormatted(" %-10s %-40s\r\n", row.name, row.description);
    }
    cmd->SendString("\n");
}

} // namespace

std::span<const CommandTable> GetCommandTables()
{
    return kTables;
}

const tag_sAlphaToNumeric* FindCommand(std::string_view name)
{
    // The first character settles most rows without measuring their names.
    return FindRow([name](const auto& row) { return name.starts_with(row.name[0]) && name == row.name; });
}

bool CmdFoundInLUT(std::string_view name, int* id)
{
    const tag_sAlphaToNumeric* row = FindCommand(name);
    if (!row) {
        const int length = static_cast<int>(name.size());
        printf("Unable to find %d char string %.*s\r\n", length, length, name.data());
        return false;
    }
    *id = row->id;
    return true;
}

bool HasQueryForm(int id)
{
    return FindRow([id](const auto& row) { return row.id == id && (row.flags & Query); }) != nullptr;
}

bool ReadsBinaryData(int id)
{
    return FindRow([id](const auto& row) { return row.id == id && (row.flags & Binary); }) != nullptr;
}

void opHelpCmd(Command* cmd)
{
    prnHelpHeader(cmd);
    for (const CommandTable& table : GetCommandTables().subspan(1)) // without the engineering table
        DisplayHelpItem(cmd, table, true);
}

void opKXTHelpCmd(Command* cmd)
{
    prnHelpHeader(cmd);
    for (const CommandTable& table : GetCommandTables())
        DisplayHelpItem(cmd, table, false);
}
