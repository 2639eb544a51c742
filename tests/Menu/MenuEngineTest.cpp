// Navigation, the editors, the dialogs and the keys, on the scripted unit.

#include "MenuRig.h"

#include <functional>

namespace {

using enum Key;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Screens are compared as one string with '|' between the rows. '>' marks the cursor's row and '#'
// in its place a row being edited. Settings read as the item's number, then '=' and the value,
// with a list entry's name after a '/'; an action is its number alone.
class MenuEngine : public MenuRig {
protected:
    void SetUp() override { Start(); }

    /// Presses the keys and returns the cursor's row.
    std::string Row(std::initializer_list<Key> keys)
    {
        Press(keys);
        return CursorRow();
    }

    /// Presses the keys and returns what they set.
    std::string Sent(std::initializer_list<Key> keys)
    {
        // Throws away what earlier keys have set, GoTo's included, so that the result belongs to
        // these keys alone.
        unit.TakeSettings();
        Press(keys);
        return unit.TakeSettings();
    }
};

TEST_F(MenuEngine, ScrollsALevelAndComesBackToWhereItWasLeft)
{
    EXPECT_EQ(Screen(), kStatusScreen);
    EXPECT_EQ(Press({Down, Select}), "SETUP|> Input~>>|  System~>>|  EDID~>>");
    // Up stops at the first row, and a fast turn still moves the cursor by a single row: DownC and
    // Down lead from Input to EDID.
    EXPECT_EQ(Press({Up, DownC, Down}), "SETUP|  Input~>>|  System~>>|> EDID~>>");
    EXPECT_EQ(Press({Down, Down, Down}), "SETUP|  EDID~>>|  Logo~>>|> Check");
    EXPECT_EQ(Press({Up, Select}), "LOGO|> Selection~Black|  Save|  Delete #0 #1");
    // Each level remembers its cursor: the way back from the logo level ends on Logo, not on the
    // first row.
    EXPECT_EQ(Press({Down, Escape}), "SETUP|  EDID~>>|> Logo~>>|  Check");
    EXPECT_EQ(Press({Up, Up}), "SETUP|> System~>>|  EDID~>>|  Logo~>>");
    EXPECT_EQ(Press({Escape, Escape}), kStatusScreen);
}

TEST_F(MenuEngine, HiddenRowsAreSkippedUnlessTheyShowAsNotAvailable)
{
    GoTo({"Input", "Format"});
    // The cursor's own row is among the hidden ones. Format and Type vanish, but Phase stays as
    // not available and is the next row to take the cursor.
    unit.hidden = {MenuId::InputFormat, MenuId::InputType, MenuId::PhaseA, MenuId::HSize};
    EXPECT_EQ(Press({Redraw}), "INPUT|> Phase~[N/A]|  Contrast~0.0%|  Ratio~0.000");
    // Select does not open a row that is not available, and Up finds nothing shown above it.
    EXPECT_EQ(Row({Select, Up}), "> Phase~[N/A]");

    // With nothing below it to take over, the cursor stays and still works.
    GoTo({"Input", "Recall"});
    unit.hidden = {MenuId::InputRecallConfig};
    EXPECT_EQ(Row({Redraw}), "");
    EXPECT_EQ(Row({Up}), "> Save~>>");
}

TEST_F(MenuEngine, AnIntegerAcceleratesStaysValidAndIsSentOnSelect)
{
    unit.values[MenuId::HSize] = 20;
    unit.highestValid = 100;
    GoTo({"Input", "Size"});

    EXPECT_EQ(Row({Select, Up}), "# Size~24");
    EXPECT_EQ(Row({UpB}), "# Size~54");
    EXPECT_EQ(Row({UpC, DownA}), "# Size~38");
    unit.steps[MenuId::HSize] = 4;
    // The knob changes only the row: Down goes from 38 to 34, and it is Select that sends the
    // value.
    EXPECT_EQ(Sent({Down, Select}), "117=34");
    // Escape drops the edit without sending anything, because the unit never heard of the change.
    EXPECT_EQ(Sent({Select, Down, Escape}), "");
    EXPECT_EQ(CursorRow(), "> Size~34");

    // A fixed value stands in brackets, and Select does not open it.
    unit.fixed = {MenuId::HSize};
    EXPECT_EQ(Row({Select}), "> Size~[34]");
}

TEST_F(MenuEngine, LiveEditsAreSentAtOnceAndEscapePutsThemBack)
{
    unit.values[MenuId::Contrast] = 0.3;
    GoTo({"Input", "Contrast"});
    // In binary floating point 0.3 less three times 0.1 is a tiny negative number, not 0. The test
    // insists on a plain 0, without a sign or a remainder, both in the setting and on the screen.
    EXPECT_EQ(Sent({Select, Down, Down, Down}), "126=0.2 126=0.1 126=0");
    EXPECT_EQ(CursorRow(), "# Contrast~0.0%");
    // Escape sends the value from before the edit, 0.3, and not the one before the last turn. The
    // second edit changed nothing, so its Escape sends nothing.
    EXPECT_EQ(Sent({UpB, Escape, Select, Escape}), "126=5 126=0.3");

    GoTo({"System", "Light"});
    EXPECT_EQ(Sent({Select, UpA}), "19=8");
    // The panel's own brightness follows each step of the edit, and Escape takes it back as well.
    EXPECT_EQ(display->Last().brightness, 8);
    EXPECT_EQ(Sent({Escape}), "19=4");
    EXPECT_EQ(display->Last().brightness, 4);
}

TEST_F(MenuEngine, FineDecimalsBooleansAndTheHardwareAddress)
{
    unit.values[MenuId::AspectRatioValue] = 1.0;
    GoTo({"Input", "Ratio"});
    // The four speeds together add 0.711 to 1.0. The ratio is not a live item, so just the sum is
    // sent, on Select.
    EXPECT_EQ(Sent({Select, Up, UpA, UpB, UpC, Select}), "132=1.711");

    // A second Up leaves the value On; the knob's direction picks the value and does not toggle
    // it.
    EXPECT_EQ(Row({Down, Select, Up, Up}), "# Pulldown~On");
    EXPECT_EQ(Sent({Select, Select, Down, Select}), "138=on 138=off");

    unit.values[MenuId::MacAddress] = MacAddress{0x02, 0xAB, 0, 1, 2, 0xFF};
    GoTo({"System", "M"});
    // The address is for reading only: Select leaves the '>' in place. Without a value from the
    // unit it reads as zeros.
    EXPECT_EQ(Row({Select}), "> M~02:ab:00:01:02:ff");
    unit.values.erase(MenuId::MacAddress);
    EXPECT_EQ(Row({Redraw}), "> M~00:00:00:00:00:00");
}

TEST_F(MenuEngine, AListShowsWhatTheUnitReports)
{
    // A number is looked up in the list and stays blank if it is not there, while a name that is
    // not in the list is shown in angle brackets. -1 means no signal and wins over a name.
    int cell = 0;
    const std::pair<ListValue, const char*> cases[] = {
        {{.value = 7}, "> Format~720p"},
        {{.value = 9}, "> Format"},
        {{.value = -1}, "> Format~No Signal"},
        {{.text = "SECAM"}, "> Format~<SECAM>"},
        {{.value = -1, .text = "PAL", .cell = &cell}, "> Format~No Signal"},
    };
    GoTo({"Input", "Format"});
    for (const auto& [reading, row] : cases) {
        unit.values[MenuId::InputFormat] = reading;
        EXPECT_EQ(Row({Redraw}), row);
    }
    // The last reading carried the name PAL, whose entry has the number 2. That number is written
    // through `cell` although the row shows no signal.
    EXPECT_EQ(cell, 2);

    // A list with one entry leaves nothing to choose, so it is shown in brackets and does not
    // open.
    unit.lists[MenuId::LogoSelection] = {{"Black", 0}};
    GoTo({"Logo", "Selection"});
    EXPECT_EQ(Row({Select}), "> Selection~[Black]");
    unit.lists.erase(MenuId::LogoSelection);
    EXPECT_EQ(Row({Redraw, Select}), "> Selection");
}

TEST_F(MenuEngine, AListStopsOrWrapsAndKeepsItsCursorOverAReload)
{
    unit.values[MenuId::InputType] = 3;
    GoTo({"Input", "Type"});
    // This list is live and wraps: from CVBS up to DVI, on to RGB at the other end, back down to
    // DVI, and Escape restores CVBS.
    EXPECT_EQ(Sent({Select, Up, Up, Down, Escape}), "78=5/DVI 78=1/RGB 78=5/DVI 78=3/CVBS");

    // The format list stops at its end instead, so the second Up stays on 720p.
    EXPECT_EQ(Row({Up, Select, Up, Up}), "# Format~720p");
    unit.lists[MenuId::InputFormat] = {{"720p", 7}, {"PAL", 2}};
    // After the reload 720p is the first entry, yet the cursor is still on it: it follows the
    // entry and not the position.
    EXPECT_EQ(Sent({Take, Select}), "1004 80=7/720p");

    // The cursor's choice is gone: nothing may be sent in its place.
    Press({Select});
    unit.lists[MenuId::InputFormat] = {{"NTSC", 1}, {"PAL", 2}};
    EXPECT_EQ(Sent({Take, Up, Select}), "1004");
}

TEST_F(MenuEngine, AnAddressIsEditedDigitByDigitAndSentOnlyWhenConfirmedAndValid)
{
    unit.values[MenuId::StaticIp] = Ip4Address{199, 8, 0, 1};
    GoTo({"System", "Address"});
    // The digit cursor steps over the dots: three steps from the first digit, in column 9, lead
    // through 10 and 11 to column 13, the first digit of the second number.
    EXPECT_EQ(Press({Select, Select, Up, Up, Up}), "IP|#~199.008.000.001|             ^|");
    // The digit goes from 0 to 1 to 2, and the third Up leaves it there.
    EXPECT_EQ(Press({Select, Up, Up, Up}), "IP|#~199.208.000.001|             #|");
    // Escape gives up the digit, so 208 is 008 again. Down goes back to the last digit of 199,
    // where Up has no effect on a 9 and Down makes it 8. The last Escape leaves the address and
    // brings up the question.
    EXPECT_EQ(Press({Escape, Down, Select, Up, Down, Select, Escape}), "APPLY?||<SEL>=YES|<ESC>=NO");
    EXPECT_EQ(Sent({Up, Select}), "26=198.8.0.1");

    EXPECT_EQ(Press({Select, Select, Up}), "IP|#~298.008.000.001|         #|~ERR: Invalid Address");
    // 298 is more than a part of an address can hold, so no key that would otherwise confirm may
    // send it.
    EXPECT_EQ(Sent({Select, Escape, Select}), "");
    EXPECT_EQ(Sent({Select, Select, Down, Select, Escape, Escape}), "");
    EXPECT_EQ(Screen(), "IP|>~198.008.000.001||");
    EXPECT_EQ(Row({Escape}), "> Address~>>");
}

TEST_F(MenuEngine, AConfirmationSetsItsItemAndAnActionItself)
{
    GoTo({"Logo", "Delete"});
    EXPECT_EQ(Press({Select}), "Delete|#0?|<SEL>=YES|<ESC>=NO");
    // The knob does nothing to the question, and Escape closes it without running the action.
    EXPECT_EQ(Sent({Down, Escape}), "");
    EXPECT_EQ(Sent({Select, Select}), "100");
    EXPECT_THAT(display->History(), Contains("Deleting|||"));

    EXPECT_EQ(Sent({Up, Select}), "101"); // has no title to draw
    EXPECT_EQ(CursorRow(), "> Save");
}

TEST_F(MenuEngine, ACommittedListRunsItsActionWhichOnlyAFailureRetries)
{
    unit.failing = {MenuId::EdidFormatAction};
    GoTo({"EDID", "Format"});
    // Select sends the chosen entry first and the action after it, so that the action finds the
    // new choice.
    EXPECT_EQ(Sent({Select, Up, Select}), "43=2/PAL 42");
    EXPECT_EQ(Press({Down}), "Failed|||");
    EXPECT_THAT(display->History(), Contains("~Wait...|||"));

    unit.failing.clear();
    // Two presses send the action once: a failure can be tried again, but a finished action is not
    // repeated by another Select.
    EXPECT_EQ(Sent({Select, Select}), "42");
    EXPECT_EQ(Screen(), "Done|||");
    EXPECT_EQ(Press({Escape, Down}), "EDID|> Format~PAL||");
    EXPECT_EQ(Press({Escape}), "SETUP|  Input~>>|  System~>>|> EDID~>>");
}

TEST_F(MenuEngine, TheWebCheckTellsNoNewsFromAnError)
{
    // The action fails in both halves of the test, so only the status value decides between the
    // two texts.
    unit.failing = {MenuId::WebCheckAction};
    GoTo({"Check"});
    EXPECT_EQ(Press({Select}), "No news|||");
    unit.values[MenuId::WebCheckStatus] = -9999;
    EXPECT_EQ(Press({Escape, Select}), "Error|||");
}

TEST_F(MenuEngine, LeavingAChangedLevelOffersToSaveIt)
{
    const std::string question = "Save System Cfg?||<SEL>=Yes|<ESC>=NO";
    // A true value for a level's own item marks it as changed, which is what leaving it looks at.
    unit.values[MenuId::System] = unit.values[MenuId::Input] = true;
    GoTo({"System", "Light"});
    // A redraw and a turn of the knob leave the question open. Escape then declines and still goes
    // up a level.
    EXPECT_EQ(Press({Escape, Redraw, Down}), question);
    EXPECT_EQ(Sent({Escape}), "");
    EXPECT_EQ(CursorRow(), "> System~>>");

    EXPECT_EQ(Sent({Select, Escape, Select}), "18");
    EXPECT_EQ(Screen(), "|Saving System Config...||");
    EXPECT_EQ(Row({Timer}), "> System~>>");

    // The input's settings go into numbered files, so yes opens the SAVE level to choose a number
    // and sends nothing yet.
    EXPECT_EQ(Sent({Up, Select, Escape, Select}), "");
    EXPECT_THAT(Screen(), StartsWith("SAVE|> Number"));
}

TEST_F(MenuEngine, EnteringAFileLevelForgetsTheChosenNumbers)
{
    unit.hidden = {MenuId::InputRecallNumber};
    GoTo({"Input", "Recall"});
    // Opening the level is enough to send the three settings. Its number row is hidden, so it has
    // only the notice to show.
    EXPECT_EQ(Sent({Select}), "144 147 146");
    EXPECT_EQ(Screen(), "RECALL|~No Saved Files||");
}

TEST_F(MenuEngine, ARefusedFreezeNeverConfirmsTheQuestionBelowIt)
{
    unit.failing = {MenuId::Freeze, MenuId::Pip2Freeze};
    GoTo({"Logo", "Delete"});
    // The refusal lies over the question about deleting and swallows Select and the source key.
    // Were Select passed down to the question, 100 would be sent after 1005.
    EXPECT_EQ(Sent({Select, Freeze, Select, Source1}), "1005");
    EXPECT_EQ(Screen(), "HDCP content on PGM|Freeze not allowed|<ESC> = Continue|");
    EXPECT_EQ(Row({Escape}), "> Delete #0 #1");

    EXPECT_THAT(Press({Home, Pip2Freeze}), StartsWith("HDCP content in PIP2|"));
    EXPECT_EQ(Press({Escape}), kStatusScreen);
}

TEST_F(MenuEngine, SwitchingKeysFollowTheOutputModeAndTheHardware)
{
    struct Case {
        eOutMode mode;
        Key key;
        const char* sent;
    };
    using enum eOutMode;
    const Case cases[] = {
        {FullScreen, Source2, "1000=2"},
        {FullScreen, Source7, ""},
        {FullScreen, Source9, "1000=9"},
        {FullScreen, Logo, "1000=10"},
        {FullScreen, Take, "1004"},
        {FullScreen, Freeze, "1005"},
        {FullScreen, Pip1, ""},
        {Pip, Source2, "1024=2"},
        {Pip, Freeze, ""},
        {Pip, Pip1, "1025=1"},
        {Pip, Pip2, "1026=0"},
        {Pip, WithSource(Pip1Source, 3), "1022=3"},
        {Pip, WithSource(Pip1SourceReleased, 3), ""},
        {Pip, WithSource(Pip2Source, 10), "1023=10"},
        {Pip, WithSource(Pip2Source, 8), ""},
        {Matrix, Pip1Freeze, "1029"},
        {Matrix, Pip2, ""},
    };
    // Without the cable, inputs 7 and 8 cannot be selected, neither directly nor for a PIP window.
    // Input 9 depends on the SDI input being present. The two pended values differ so that both
    // directions of the PIP toggle are seen: 0 becomes 1 and 1 becomes 0.
    unit.flexCable = false;
    unit.values.insert({{MenuId::SdiInputPresent, true}, {MenuId::Pip1Pended, 0}, {MenuId::Pip2Pended, 1}});
    for (const Case& c : cases) {
        unit.values[MenuId::OutputMode] = ToInt(c.mode);
        EXPECT_EQ(Sent({c.key}), c.sent) << "key " << ToInt(c.key) << " in mode " << ToInt(c.mode);
    }
    EXPECT_FALSE(menu->KeyPress(Quit));
}

TEST_F(MenuEngine, ASourceKeyEndsTheEditAndInContextModeJumpsToItsItem)
{
    unit.values[MenuId::PhaseA] = 3;
    GoTo({"Input", "Phase"});
    // The old value is sent before the source changes, so it still goes to the input that was
    // being edited.
    EXPECT_EQ(Sent({Select, Up, Source1}), "106=4 106=3 1000=1");
    EXPECT_EQ(Sent({Select, Up, Take}), "106=4 106=3 1004");

    unit.values[MenuId::MenuContext] = true;
    EXPECT_EQ(Row({Source3}), "> Phase~3"); // already on preview
    // In context mode a source key also moves the cursor, across levels if need be: to the logo's
    // selection, or to the format of another input.
    EXPECT_EQ(Row({Logo}), "> Selection~Black");
    EXPECT_EQ(Row({Source2}), "> Format~PAL");
    EXPECT_EQ(Row({Escape}), "> Input~>>");
    EXPECT_EQ(Press({Escape}), kStatusScreen);
}

TEST_F(MenuEngine, AnEditEndsRevertedWhereverTheCursorGoes)
{
    unit.values[MenuId::Contrast] = 0.3;
    GoTo({"Input", "Contrast"});
    EXPECT_EQ(Sent({Select, Down}), "126=0.2");
    unit.hidden = {MenuId::Contrast};
    // The edited row disappears, so the redraw ends its edit: the old value is sent and the cursor
    // goes to the next row.
    EXPECT_EQ(Sent({Redraw}), "126=0.3");
    EXPECT_EQ(CursorRow(), "> Ratio~0.000");

    // When the row comes back, the knob moves the cursor over it.
    unit.hidden.clear();
    // The edit is not resumed when its row returns, or the first Up would have sent a contrast.
    EXPECT_EQ(Sent({Up, Up}), "");
    EXPECT_EQ(CursorRow(), "> Size~0");

    unit.failing = {MenuId::Freeze};
    // Three ways out of an open edit, with the order of what is sent. A refused freeze is tried
    // first and the value put back after it; a source key puts the value back first.
    const std::pair<Key, const char*> roads[] = {
        {Home, "126=0.3"}, {Source1, "126=0.3 1000=1"}, {Freeze, "1005 126=0.3"}};
    for (const auto& [key, sent] : roads) {
        GoTo({"Input", "Contrast"});
        Press({Select, Down});
        EXPECT_EQ(Sent({key}), sent) << ToInt(key);
        EXPECT_THAT(Screen(), Not(HasSubstr("#"))) << ToInt(key);
    }

    // An address takes two: one for the digit, one for the cursor. Its question then waits, as after ESC.
    Press({Escape}); // closes the refusal
    unit.values[MenuId::StaticIp] = Ip4Address{199, 8, 0, 1};
    const std::string question = "APPLY?||<SEL>=YES|<ESC>=NO";
    GoTo({"System", "Address"});
    EXPECT_EQ(Press({Select, Select, Select, Up}), "IP|#~299.008.000.001|         #|~ERR: Invalid Address");
    EXPECT_EQ(Press({Source1}), question);
    // The question does not stop Home from showing the status screen, but it is kept and is there
    // again when the address is opened.
    EXPECT_EQ(Press({Escape, Select, Select, Up, Home}), kStatusScreen);
    GoTo({"System", "Address"});
    EXPECT_EQ(Press({Select}), question);
    EXPECT_EQ(Sent({Escape}), "");
    EXPECT_EQ(Screen(), "IP|>~199.008.000.001||");

    // The key loop ends, here because the display is gone, and the next menu starts from the unit's values.
    GoTo({"Input", "Contrast"});
    EXPECT_EQ(Sent({Select, Down}), "126=0.2");
    menu->Run();
    EXPECT_EQ(unit.TakeSettings(), "126=0.3");
}

TEST_F(MenuEngine, TheInputListsAreFetchedAgainWhenAnotherChannelChangesTheInput)
{
    GoTo({"Input", "Format"});
    unit.lists[MenuId::InputFormat] = {{"1080i", 2}, {"1080p", 3}};
    // The number is the same in both lists, so the name on the row tells which list is in use: 2
    // is PAL in the old one and 1080i in the new one. The new list appears with the redraw.
    unit.values[MenuId::InputFormat] = 2;
    unit.inputChanged = true;
    EXPECT_EQ(Row({Up}), "> Format~PAL");
    EXPECT_EQ(Row({Redraw}), "> Format~1080i");
}

TEST_F(MenuEngine, WarningsStandUntilTheTimerOrTheNextKey)
{
    const std::pair<int, const char*> cases[] = {
        {0b111'000, " No saved or valid logos|"},
        {0b001'001, "    No saved logo|      for LOGO2|"},
        {0b011'001, "This stored logo does|not match the current|output resolution.|Changing to black."},
        {0b010'010, "PROGRAM:"},
    };
    unit.values[MenuId::LogoSelection] = 2;
    for (const auto& [status, warning] : cases) {
        unit.values[MenuId::LogoStatusBits] = status;
        // A warning does not hold the switch back: the logo is selected in each of these cases.
        EXPECT_EQ(Sent({Logo}), "1000=10");
        EXPECT_THAT(Screen(), StartsWith(warning));
        EXPECT_EQ(Press({Timer}), kStatusScreen);
    }

    // No SDI input is reported here, so source 9 is refused without a setting, and the next key
    // closes the message.
    EXPECT_EQ(Sent({Source9}), "");
    EXPECT_THAT(Screen(), StartsWith("  Invalid Selection|"));
    EXPECT_EQ(Press({Down}), kStatusScreen);
}

TEST_F(MenuEngine, LedsShowTheSourcesInEveryOutputMode)
{
    struct Case {
        int mode, preview, program;
        std::map<MenuId, ScriptedSystem::Value> state;
        const char* leds; // sources 1-10, then SEL ESC FREEZE PIP1 PIP2 TAKE
    };
    using Id = MenuId;
    // Each digit is the state of one LED. A PIP that is only pended shows 2 and one that is on
    // shows 1. With automatic take the preview source stays dark, and if that setting cannot be
    // read, no source is lit.
    const Case cases[] = {
        {1, 3, 5, {}, "0020100000 000000"},
        {1, 5, 5, {{Id::Freeze, true}}, "0000100000 001000"},
        {1, 10, 9, {}, "0000000012 000000"},
        {1, 3, 5, {{Id::AutoTake, 1}}, "0000100000 000000"},
        {2, 3, 5, {{Id::Pip1Pended, 1}, {Id::Pip2On, 1}, {Id::Pip2Freeze, true}}, "0020100000 001210"},
        {2, 4, 4, {{Id::Pip1On, 1}, {Id::Pip2Source, 10}}, "0001000002 000100"},
        {2, 10, 5, {{Id::Pip1On, 1}, {Id::Pip1Source, 1}, {Id::Pip2Source, 2}}, "1000000001 000100"},
        {3, 1, 2, {{Id::Pip1Source, 6}}, "1100020000 000110"},
        {1, 3, 5, {{Id::Freeze, true}, {Id::AutoTake, MenuText("unreadable")}}, "0000000000 001000"},
    };
    for (const Case& c : cases) {
        // The unit keeps its values from one case to the next, so all that a case may set is put
        // back first; the case's own values come last and win.
        for (const Id id :
             {Id::Pip1Pended, Id::Pip2Pended, Id::Pip1On, Id::Pip2On, Id::Pip1Source, Id::Pip2Source, Id::AutoTake})
            unit.values[id] = 0;
        for (const Id id : {Id::Freeze, Id::Pip1Freeze, Id::Pip2Freeze})
            unit.values[id] = false;
        unit.values[Id::OutputMode] = c.mode;
        unit.values[Id::PreviewStatus] = ProgramPreviewStatus{c.preview, c.preview == kLogoInput};
        unit.values[Id::ProgramStatus] = ProgramPreviewStatus{c.program};
        for (const auto& [id, value] : c.state)
            unit.values[id] = value;

        Press({Redraw});
        EXPECT_EQ(Leds(), c.leds);
    }
}

TEST_F(MenuEngine, TheLockoutChordTogglesOnlyWhenHeldUntilTheTimer)
{
    // The chord only arms the change and the timer carries it out, so a release before the timer
    // cancels it.
    EXPECT_EQ(Sent({LockoutChord, LockoutChordReleased, Timer}), "");
    EXPECT_EQ(Sent({LockoutChord, Timer, LockoutChordReleased}), "1013=1");
    EXPECT_EQ(Sent({Source1, Take, Select, Timer}), "");
    EXPECT_EQ(Screen(), kLockoutScreen);
    EXPECT_EQ(Sent({LockoutChord, Timer}), "1013=0");
    EXPECT_EQ(Screen(), kStatusScreen);

    // Of two chords held together only the lockout counts, and the other is not left armed for the next timer.
    EXPECT_EQ(Sent({ExecutiveChord, LockoutChord, Timer, LockoutChordReleased, LockoutChord, Timer}), "1013=1 1013=0");

    // A dialog swallows the release, which must disarm the chord all the same.
    unit.failing = {MenuId::Freeze};
    EXPECT_EQ(Sent({LockoutChord, Freeze, LockoutChordReleased, Escape, Timer}), "1005");
    // This time the timer runs out while the refusal is open. The mode must not change then, nor
    // at the next timer after the refusal is closed.
    EXPECT_EQ(Sent({ExecutiveChord, Freeze, Timer, Escape, Timer}), "1005");
}

TEST_F(MenuEngine, ExecutiveModeLetsOnlyTheSourcesThrough)
{
    GoTo({"System", "Executive"});
    EXPECT_EQ(Sent({Select, Select}), "205");
    // Of these six keys two get through: the source, and the chord's own take.
    EXPECT_EQ(Sent({Select, Down, Take, Freeze, Source4, ExecutiveTake}), "1000=4 1004");
    EXPECT_EQ(Screen(), kExecutiveScreen);
    EXPECT_EQ(Leds(), "0000100000 000000");

    EXPECT_EQ(Sent({ExecutiveChord, Timer}), "1013=0");
    EXPECT_EQ(CursorRow(), "> Executive");
    // 2 is executive mode, 1 the lockout and 0 the normal panel. The lockout replaces executive
    // mode, and ending it leads to the normal panel and not back to executive mode.
    EXPECT_EQ(Sent({ExecutiveChord, Timer, LockoutChord, Timer, LockoutChord, Timer}), "1013=2 1013=1 1013=0");

    unit.values[MenuId::OutputMode] = ToInt(eOutMode::Pip);
    EXPECT_EQ(Sent({ExecutiveChord, Timer}), "");

    // Leaving full-screen mode while the chord is held, or while the question is open, keeps the panel as it is.
    const std::string status = Press({Home});
    unit.values[MenuId::OutputMode] = ToInt(eOutMode::FullScreen);
    Press({ExecutiveChord});
    unit.values[MenuId::OutputMode] = ToInt(eOutMode::Pip);
    // The mode is checked again when the timer runs out. Source 2 then sets 1024, as in PIP mode,
    // which shows that the panel is not restricted.
    EXPECT_EQ(Sent({Timer, Source2}), "1024=2");
    EXPECT_EQ(Screen(), status);

    unit.values[MenuId::OutputMode] = ToInt(eOutMode::FullScreen);
    GoTo({"System", "Executive"});
    EXPECT_EQ(Press({Select}), "Executive?|<SEL>||");
    unit.values[MenuId::OutputMode] = ToInt(eOutMode::Pip);
    // The answer to the question checks the mode as well: 205 is not sent.
    EXPECT_EQ(Sent({Select, Source2}), "1024=2");
    EXPECT_EQ(CursorRow(), "> Executive");
    // Without an output mode from the unit, KeyPress returns false for the chord, as it does for
    // Quit.
    unit.values.erase(MenuId::OutputMode);
    EXPECT_FALSE(menu->KeyPress(ExecutiveChord));
}

} // namespace
