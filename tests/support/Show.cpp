/*
 * Turns random draws into console commands and bench requests, and checks that a unit still
 * switches after them. ShowSources, ShowCommand and CablingRequest only build text, which their
 * caller has to send; UsePanel and ExpectSwitchingWorks talk to the unit themselves. Nothing is
 * kept between calls, so what comes next depends on the Random passed in and, for the panel, on
 * the screen at that moment.
 */
#include "support/Show.h"

#include "support/FrontPanel.h"
#include "support/Transcript.h"
#include "util/Text.h"
#include "video/VideoFormatsStd.h"

namespace {

bool IsOffLimits(const std::string& screen)
{
    return screen.find("Clear all saved") != std::string::npos || screen.find("REMOTE CONTROL") != std::string::npos;
}

} // namespace

std::vector<std::string> ShowSources()
{
    return {"plug 1 rgb 1024x768 @60",  "plug 2 cvbs NTSC (480i)", "plug 3 yuv 1280x720p @60", "plug 4 yc PAL (576i)",
            "plug 5 dvi 1280x720p @60", "plug 6 dvi 1024x768 @60", "plug 9 sdi 1280x720p @60"};
}

std::string ShowCommand(Random& random)
{
    // I is an input, P a window, B 0 or 1, K a kind or mode, N a percentage.
    static constexpr std::string_view kScript[] = {
        "ISEL -i $I",
        "ISEL -i $I",
        "PREVIEW -i $I -t",
        "TAKE",
        "TAKE",
        "TAKE",
        "OUTMODE -m $K",
        "OUTMODE -m 1",
        "PIPISEL -p $P -i $I",
        "PIPISEL -p $P -i $I",
        "PENDPIP -p $P -m $B",
        "PIPHSIZE -p $P -w $N",
        "PIPREC -p $P -f $K",
        "PIPSAV -p $P -f $K",
        "FREEZE -m $B",
        "BLACK -m $B",
        "IBRT -i $I -b $N",
        "IFILL -i $I -m $K",
        "ICSAV -i $I",
        "ICREC -i $I",
        "OTPM -o $K -m $B",
        "BACKGND -o $K -b $K",
        "IADJ -p $B",
        "OSRC -s $B",
        "ISTAT -i $I -p $B -?",
        "PROGRAM -?",
        "IRES -i $I --list",
        "HDCPSTAT -o $K -?",
    };

    std::string line(random.Pick(kScript));
    // Each placeholder draws its own value, left to right: "PIPHSIZE -p $P -w $N" may become
    // "PIPHSIZE -p 2 -w $N" and then "PIPHSIZE -p 2 -w 80". Only digits are put in, so no new $
    // appears and the loop ends.
    for (size_t at; (at = line.find('$')) != std::string::npos;) {
        const char kind = line[at + 1];
        const int value = kind == 'I'   ? random.Between(1, 10)
                          : kind == 'P' ? random.Between(1, 2)
                          : kind == 'B' ? random.Between(0, 1)
                          : kind == 'K' ? random.Between(1, 3)
                                        : random.Between(75, 100);
        line.replace(at, 2, std::to_string(value));
    }
    return line;
}

std::string CablingRequest(Random& random)
{
    static constexpr const char* kKinds[] = {"rgb", "rgb", "yuv", "cvbs", "yc", "ypbpr", "dvi", "dvi", "dvi-hdcp"};
    static constexpr const char* kCommonFormats[] = {"NTSC (480i)", "PAL (576i)", "1280x720p @60"};
    static constexpr const char* kSinks[] = {"hdcp", "plain", "none"};

    if (random.OneIn(10)) {
        const char* output = random.OneIn(2) ? "program" : "preview";
        return StringPrintf("sink %s %s", output, random.Pick(kSinks));
    }
    const int input = random.Between(1, 9);
    if (random.OneIn(5))
        return StringPrintf("unplug %d", input);
    // Input 9 is always given sdi, and no other input is, as kKinds lacks it. The format is drawn
    // without regard to the kind, so pairs such as cvbs with 1280x720p @60 come up too.
    const char* kind = input == 9 ? "sdi" : random.Pick(kKinds);
    const char* format = random.OneIn(2) ? random.Pick(kCommonFormats) : random.Pick(vidfDefaults).szName;
    return StringPrintf("plug %d %s %s", input, kind, format);
}

void UsePanel(Unit& unit, Random& random)
{
    static constexpr const char* kKeys[] = {"1",    "2",    "3",      "4",      "5",          "6",
                                            "7",    "8",    "9",      "10",     "FREEZE",     "PIP1",
                                            "PIP2", "TAKE", "PIP1+5", "PIP2+1", "PIP1+FREEZE"};

    std::string request;
    switch (random.Below(8)) {
    case 0:
        request = StringPrintf("press %s", random.Pick(kKeys));
        break;
    case 1:
        request = "press ESC";
        break;
    case 2:
    case 3:
    case 4:
        request = IsOffLimits(FrontPanel(unit).Screen()) ? "press ESC" : "press SEL";
        break;
    default:
        request = StringPrintf("turn %d", random.OneIn(3) ? random.Between(-4, -1) : random.Between(1, 4));
    }

    // While others keep the menu busy, the bench may give up waiting for it.
    unit.BenchRefusal(request);
}

void ExpectSwitchingWorks(Unit& unit)
{
    // CablingRequest may have unplugged these inputs or given them another format, so both sources
    // are plugged anew before they are selected.
    for (const char* request : {"plug 5 dvi 1280x720p @60", "plug 6 dvi 1024x768 @60"})
        unit.Bench(request);
    for (const char* line :
         {"OUTMODE -m 1", "AUTOTAKE -m 0", "AUTOACQ -m 1", "CALMODE -m 0", "BLACK -m 0", "OTPM -o 1 -m 0"})
        unit.Ok(line);

    // Input 5 may be on air already, and then the first round proves little; going to 6 and back
    // to 5 needs two real changes. The whole first line is compared, so a "windows" picture does
    // not pass. A failed ASSERT_TRUE returns at once and skips the other rounds.
    for (const int input : {5, 6, 5}) {
        unit.Ok(StringPrintf("PREVIEW -i %d", input));
        unit.Ok("TAKE");
        const std::string wanted = StringPrintf("input %d", input);
        ASSERT_TRUE(Eventually([&] { return Picture(unit) == wanted; }))
            << "not " << wanted << " but " << testing::PrintToString(unit.Bench("output program"));
    }
}
