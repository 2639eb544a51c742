// The system interface against the application's real commands, in one process.

#include "Menu/sysif/SysInterface.h"
#include "Menu/engine/MenuDialogs.h"
#include "Menu/engine/MenuNodeIP4Address.h"
#include "Menu/engine/MenuNodeList.h"
#include "Menu/engine/MenuValueEditors.h"
#include "Menu/sysif/ItemRule.h"
#include "Menu/tree/MenuTree.h"
#include "app/Application.h"
#include "cmd/InterProcessUI.h"
#include "common/SysErrors.h"
#include "platform/VThread.h"
#include "support/BoardTest.h"

#include <algorithm>
#include <set>

namespace sysif {
namespace {

using Id = MenuId;
using Kind = ItemRule::Kind;

// Runs the whole application inside the test process and talks to it in two ways: m_system is the
// menu's side, while Ok and Ask send command lines as another channel would. Many cases change
// something on one side and check it on the other.
class MenuSystem502 : public BoardTest {
protected:
    explicit MenuSystem502(sim::Model model = sim::Model::Mxr502, bool board3G = true) : BoardTest(model, board3G) {}

    void SetUp() override
    {
        // The sources are plugged in before the application starts. Input 1 is analog and input 5
        // digital and interlaced, and the cases rely on both.
        Bench("plug 1 rgb 1024x768 @60");
        Bench("plug 5 dvi 1920x1080i @60");
        VThread("main", [] { RunApplication(); }).Detach();
        // The application starts on its own thread, so the connection has to wait until it takes
        // settings. If it never does, the assertion ends SetUp and the test body is not run.
        ASSERT_TRUE(Eventually(AcceptsSettings));
        m_system = std::make_unique<SysInterface>("localhost", kConsolePort);
    }

    /// A command from another channel.
    static void Ok(const std::string& line) { EXPECT_EQ(FinalStatus(SendReceive(line)), eSUCCESS) << line; }
    static Reply Ask(const std::string& line) { return Reply(SendReceive(line)); }

    /// What a redraw does first. Returns whether the adjusted input has changed.
    bool Redraw()
    {
        Get<ProgramPreviewStatus>(Id::ProgramStatus);
        Get<ProgramPreviewStatus>(Id::PreviewStatus);
        return m_system->FollowAdjustedInput();
    }

    void PutOnAir(int input)
    {
        // The status is not looked at here, so a refused selection does not fail the test by
        // itself, whereas the two commands after it must succeed.
        SendReceive("ISEL -i " + std::to_string(input));
        Ok("TAKE");
        // Cases read the adjusted input after this call and expect it to be the one just put on
        // air.
        Ok("IADJ -p 1");
    }

    template <typename T>
    T Get(Id id, eSysCmdType op = MENU_GET_VALUE)
    {
        // Starts as zero, false or empty, and is returned even when the command fails. The
        // expectation below tells a failed read from a real zero.
        T value{};
        EXPECT_TRUE(m_system->Cmd(op, id, &value)) << "id " << ToInt(id);
        return value;
    }
    template <typename T>
    bool Set(Id id, T value)
    {
        // The command works on a copy, so whatever it writes back is lost. A case that wants to
        // see that calls Cmd itself, as the one on even heights does.
        return m_system->Cmd(MENU_SET_VALUE, id, &value);
    }
    // Passes no data, which suits actions as well as toggles such as Freeze.
    bool Do(Id id) { return m_system->Cmd(MENU_SET_VALUE, id); }
    bool Visible(Id id) { return m_system->Cmd(MENU_IS_VISIBLE, id); }
    bool Selectable(Id id) { return m_system->Cmd(MENU_IS_SELECTABLE, id); }
    ChoiceList List(Id id) { return Get<ChoiceList>(id, MENU_GET_LIST); }

    /// What the candidate becomes, or nothing when it is refused.
    template <typename T>
    std::optional<T> Validated(Id id, T value)
    {
        // The command may change the candidate in place, and it is copied into the result only
        // afterwards: 300 for Contrast comes back as 125, while 9 for VfdBrightness gives nothing.
        return m_system->Cmd(MENU_CHOICE_VALID, id, &value) ? std::optional(value) : std::nullopt;
    }

    std::unique_ptr<SysInterface> m_system;

private:
    static bool AcceptsSettings()
    {
        const Reply reply(SendReceive("CONTEXT -m 0"));
        // A reply without a status field does not count as ready, even if it reports no failure.
        return reply.Has('e') && !reply.Failed();
    }
};

class MenuSystem301 : public MenuSystem502 {
protected:
    MenuSystem301() : MenuSystem502(sim::Model::Mxr301, false) {}
};

/// The rows, on a unit on which every one of them applies: an analog source on air, and an output format with a choice
/// of SDI types.
class MenuRules : public MenuSystem502 {
protected:
    void SetUp() override
    {
        // Must come first, since the commands below need the running application.
        MenuSystem502::SetUp();
        PutOnAir(1);
        Ok("AUTOACQ -m 2");
        Ok("IAUTOACQ -i 1 -m 0"); // or the monitor undoes a change of type
        Ok("ORES -o 1 -f \"1920x1080p @60\"");
        m_unit = std::make_unique<UnitMirror>("localhost", kConsolePort);
        // Needs the mirror made above, which it asks for the output mode, and must precede the PIP
        // command that follows.
        EnterModeFor("PIP");
        Ok("PIPSAV -p 1 -f 1");
    }

    /// Most PIP commands work in PIP mode alone, where some others offer no choice.
    void EnterModeFor(const std::string& line)
    {
        // The text of the line decides, so an empty one asks for the normal mode. The command is
        // sent only when the mode differs, so a run of rows of one sort switches at most once.
        const bool pip = line.find("PIP") != std::string::npos;
        if (pip != (m_unit->OutputMode() == eOutMode::Pip))
            Ok(pip ? "OUTMODE -m 2" : "OUTMODE -m 1");
    }

    /// Changes the value, to whichever side the unit accepts, and reads it back.
    template <typename T>
    void ExpectRoundTrip(Id id, T step)
    {
        T before{};
        ASSERT_TRUE(m_unit->Get(id, &before));
        // From 10 with a step of 2 the candidates are 12, 8 and 0. For a flag the last one is
        // always the opposite value, whatever the sums give.
        std::vector<T> candidates = {static_cast<T>(before + step), static_cast<T>(before - step),
                                     static_cast<T>(!before)};
        if constexpr (std::is_same_v<T, int>) {
            // With a list, the neighbouring numbers may not be choices, so the last and the first
            // entry are tried instead.
            if (ChoiceList choices; Apply(*m_unit, MENU_GET_LIST, id, &choices))
                candidates = {choices.back().value, choices.front().value};
        }

        bool changed = false;
        for (T wanted : candidates) {
            T after{};
            // Once one candidate has worked, no more are sent. One equal to the old value proves
            // nothing and does not count; the tolerance allows for rounding of decimals.
            changed = changed || (m_unit->Set(id, &wanted) && m_unit->Get(id, &after) && wanted != before &&
                                  std::abs(after - wanted) < 0.1);
        }
        EXPECT_TRUE(changed) << "still " << before;
        // Puts the old value back so that this row does not disturb the ones tried after it.
        m_unit->Set(id, &before);
    }

    std::unique_ptr<UnitMirror> m_unit;
};

// Needs no unit, as it only reads the table. An id repeated within one row is caught as well.
TEST(MenuRuleTable, NoIdHasTwoRows)
{
    std::set<Id> seen;
    for (const ItemRule& rule : AllRules()) {
        for (const Id id : rule.ids)
            EXPECT_TRUE(seen.insert(id).second) << "id " << ToInt(id);
    }
}

TEST_F(MenuRules, EveryQueryAnswersItsFieldsAndEveryListIsServed)
{
    for (const ItemRule& rule : AllRules()) {
        SCOPED_TRACE(testing::Message() << "id " << ToInt(rule.ids.front()) << ": " << rule.query << rule.listCommand);
        EnterModeFor(rule.query);
        if (!rule.query.empty()) {
            // Sends the row's query directly, so that the raw reply with its status, letter and
            // limits can be examined.
            const Reply reply = Request{*m_unit, rule, {}}.Ask();
            EXPECT_EQ(reply.Status(), eSUCCESS);
            EXPECT_TRUE(reply.Has(rule.letter));
            const bool readsLimits = rule.limits == Limits::FromUnit && rule.ids.front() != Id::VTotal;
            // Limits are demanded only where the row uses them; a reply that carries them without
            // need passes too.
            EXPECT_TRUE(reply.HasLimits() || !(readsLimits || rule.needs == Needs::ValueAndLimits));
        }
        if (ChoiceList choices; rule.list) {
            EXPECT_TRUE(Apply(*m_unit, MENU_GET_LIST, rule.ids.front(), &choices));
            EXPECT_FALSE(choices.empty());
        }
    }
}

TEST_F(MenuRules, EverySettingReachesTheUnit)
{
    const std::set<Id> elsewhere = {
        Id::VTotal,                                         // only shown
        Id::SelectedInput, Id::Freeze,           Id::Black, // the keys of full-screen mode
        Id::Pip1Freeze,    Id::Pip2Freeze,       Id::Hue,   // toggles, and a control of the video decoder
        Id::SerialBaud,    Id::SerialParameters,            // read as texts
    };
    for (const ItemRule& rule : AllRules()) {
        const Id id = rule.ids.front();
        // A round trip needs both a query to read with and a line to set with, so rows that lack
        // either are passed over.
        if (rule.query.empty() || rule.lines.empty() || elsewhere.contains(id))
            continue;

        SCOPED_TRACE(testing::Message() << "id " << ToInt(id) << ": " << rule.lines.front());
        EnterModeFor(rule.lines.front());
        // The kind of the row decides the unit of the PIP values: 0 for decimals, 1 for the rest.
        // It is set before the old value is read, so both readings use the same unit.
        if (rule.lines.front().starts_with("PIP"))
            Ok(rule.kind == Kind::Decimal ? "PIPUNIT -m 0" : "PIPUNIT -m 1");
        // Panning needs a crop smaller than the picture. Input 1 is 1024x768, so a width of 800
        // leaves 224 columns to move in and a height of 600 leaves 168 lines.
        if (id == Id::HPan || id == Id::VPan)
            Ok(id == Id::HPan ? "IHCROP -i 1 -w 800" : "IVCROP -i 1 -h 600");

        // Rows of any other kind are not tried here. The step of 2 keeps an even number even.
        if (rule.kind == Kind::Flag)
            ExpectRoundTrip(id, true);
        else if (rule.kind == Kind::Integer)
            ExpectRoundTrip(id, 2);
        else if (rule.kind == Kind::Decimal)
            ExpectRoundTrip(id, 1.0);
    }
}

TEST_F(MenuRules, EveryActionIsAccepted)
{
    const std::set<Id> elsewhere = {
        Id::FactoryResetAll,          Id::FactoryResetNoEdid,                       // restart the unit
        Id::UsbUpgradeAction,         Id::WebUpgradeAction,   Id::EdidFormatAction, // have cases of their own
        Id::HueSaturationResetAction,
    };
    for (const ItemRule& rule : AllRules()) {
        if (rule.kind != Kind::Action || elsewhere.contains(rule.ids.front()))
            continue;
        // The first line picks the mode for the whole row; its lines are then sent in order, and
        // each has to succeed.
        EnterModeFor(rule.lines.front());
        for (const std::string& line : rule.lines)
            EXPECT_EQ(m_unit->Send(line, "1"), eSUCCESS) << line;
    }
}

TEST_F(MenuRules, EveryValueAndActionOfTheTreeHasItsRule)
{
    // The lists of saved files are fetched before the walk, which reads the file numbers among its
    // values.
    m_unit->Fetch(Id::InputConfigList);
    m_unit->Fetch(Id::PipConfigList);

    int values = 0;
    MenuBuildTree(*m_system)->ForEachNode([&](MenuNode& node) {
        const Id id = node.GetNodeId();
        SCOPED_TRACE(testing::Message() << "id " << ToInt(id));
        // Compares only the first id of a row, so a node whose id stands later in a row counts as
        // having no rule.
        const auto rule = std::ranges::find_if(AllRules(), [id](const ItemRule& row) { return row.ids.front() == id; });
        if (dynamic_cast<MenuNodeAction*>(&node)) {
            EXPECT_TRUE(rule != AllRules().end() && rule->kind == Kind::Action);
        }

        // Each editor must be answered in its own type.
        const auto read = [&]<typename Node, typename T>(Node* editor, T value) {
            if (!editor)
                return;
            ++values;
            // Leaves only this lambda when it fails, so the walk goes on with the next node, and
            // the rule is not used when there is none.
            ASSERT_NE(rule, AllRules().end());
            EnterModeFor(rule->query);
            EXPECT_TRUE(m_unit->Get(id, &value));
            // Flags, integers and decimals must match the kind of their row; lists and addresses
            // only have to be readable.
            if constexpr (std::is_arithmetic_v<T>) {
                const Kind kind = std::is_same_v<T, bool>  ? Kind::Flag
                                  : std::is_same_v<T, int> ? Kind::Integer
                                                           : Kind::Decimal;
                EXPECT_EQ(rule->kind, kind);
            }
        };
        read(dynamic_cast<MenuNodeBoolean*>(&node), false);
        read(dynamic_cast<MenuNodeInteger*>(&node), 0);
        read(dynamic_cast<MenuNodeFloat*>(&node), 0.0);
        read(dynamic_cast<MenuNodeList*>(&node), ListValue{});
        read(dynamic_cast<MenuNodeIP4Address*>(&node), Ip4Address{});
    });
    // Without this the case would pass even if no node matched any of the casts.
    EXPECT_GT(values, 100);
}

TEST_F(MenuSystem502, ColourBalanceFollowsTheColourSpace)
{
    PutOnAir(1);
    Redraw();
    Get<int>(Id::ColorSpace);
    EXPECT_TRUE(Visible(Id::RedContrast) && !Visible(Id::Hue));

    Bench("plug 2 cvbs NTSC (480i)");
    PutOnAir(2);
    Redraw();
    EXPECT_TRUE(!Visible(Id::RedContrast) && Visible(Id::Hue) && Selectable(Id::Hue));
    // Both are read before they are set, because a value whose limits have not been read yet can
    // be refused, as Contrast shows in the case on limits.
    Get<int>(Id::Hue);
    Get<int>(Id::Saturation);
    EXPECT_TRUE(Set(Id::Hue, -20) && Set(Id::Saturation, 90));
    EXPECT_EQ(Get<int>(Id::Hue), -20);

    EXPECT_TRUE(Do(Id::HueSaturationResetAction));
    EXPECT_EQ(Get<int>(Id::Hue), 0);
    EXPECT_EQ(Get<int>(Id::Saturation), 100);
}

TEST_F(MenuSystem502, IdsWithoutARowTakeTheDefaults)
{
    // Indexed by the number of the operation, from 0 to 10, so a change in the order of
    // eSysCmdType must be followed here. The value must stay 7 whatever the answer.
    const bool answers[] = {true, true, true, false, true, false, false, false, true, true, true};
    for (int op = 0; op < std::ssize(answers); ++op) {
        int value = 7;
        EXPECT_EQ(m_system->Cmd(static_cast<eSysCmdType>(op), Id::None, &value), answers[op]) << op;
        EXPECT_EQ(value, 7);
    }
    EXPECT_EQ(Get<LabelText>(Id::None, MENU_GET_TEXT).text, "Unknown");
}

TEST_F(MenuSystem502, LimitsClampOrRefuse)
{
    EXPECT_EQ(Validated(Id::Contrast, 100.0), std::nullopt) << "its limits have not been read";
    EXPECT_FALSE(Set(Id::Contrast, 110.0));
    // A refused setting must not mark the input level as changed; the accepted one further down
    // does.
    EXPECT_FALSE(Get<bool>(Id::Input));
    // This read brings in the limits, after which 300 is clamped to 125 instead of being refused.
    Get<double>(Id::Contrast);
    EXPECT_EQ(Validated(Id::Contrast, 300.0), 125.0);
    EXPECT_TRUE(Set(Id::Contrast, 300.0));
    EXPECT_EQ(Get<double>(Id::Contrast), 125.0);
    EXPECT_TRUE(Get<bool>(Id::Input));

    Get<int>(Id::FileAssociation1);
    // Some ids clamp and others refuse: BackgroundRed turns 300 into 255, while SyncSlice rejects
    // 7. An empty result stands for a refusal.
    const struct {
        Id id;
        int candidate;
        std::optional<int> result;
    } cases[] = {
        {Id::BackgroundRed, -5, 0},     {Id::BackgroundRed, 300, 255},  {Id::VfdBrightness, 9, {}},
        {Id::PhaseA, -16, -16},         {Id::PhaseB, 16, {}},           {Id::SyncSlice, 7, {}},
        {Id::InputSaveNumber, 65, {}},  {Id::PipSaveNumber, 10, 10},    {Id::PipSelect, 3, 2},
        {Id::FileAssociation1, 64, 64}, {Id::FileAssociation1, 65, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Validated(c.id, c.candidate), c.result) << "id " << ToInt(c.id);

    // Checking and setting differ for this id: the table above has 9 refused as a candidate, yet
    // setting 12 is accepted and leaves 8.
    EXPECT_TRUE(Set(Id::VfdBrightness, 12));
    EXPECT_EQ(Get<int>(Id::VfdBrightness), 8);
    EXPECT_FALSE(Set(Id::EdidInput, 9));
    EXPECT_FALSE(Set(Id::InputSaveNumber, 0));
}

TEST_F(MenuSystem502, AnInterlacedFormatStepsByMoreLinesAndHeightsAreEven)
{
    EXPECT_EQ(Get<int>(Id::VSize, MENU_GET_STEP), 1);
    PutOnAir(5);
    Redraw();
    const ChoiceList formats = List(Id::InputFormat);
    const ListValue reading = Get<ListValue>(Id::InputFormat);
    // The reading names the format by its text, so the matching list entry supplies the number.
    // That number is written into the reading's cell before the step is asked for again, and the
    // step is then 4 instead of 1.
    const auto format = std::ranges::find(formats, reading.text.value(), &ListDataObject_t::text);
    ASSERT_NE(format, formats.end());
    *reading.cell = format->value;
    EXPECT_EQ(Get<int>(Id::VSize, MENU_GET_STEP), 4);
    EXPECT_EQ(Get<ListValue>(Id::SyncSelect).value, -1) << "a digital source has no sync type";

    EXPECT_FALSE(Selectable(Id::VPan));
    // From the full height of 1080 this gives 1001. The command leaves the caller's variable at
    // 1001, but the unit then reports 1000. The smaller height also leaves room to pan, so VPan
    // becomes selectable.
    int height = Get<int>(Id::VSize) - 79;
    EXPECT_TRUE(m_system->Cmd(MENU_SET_VALUE, Id::VSize, &height));
    EXPECT_EQ(height, 1001);
    EXPECT_EQ(Get<int>(Id::VSize), 1000);
    EXPECT_TRUE(Selectable(Id::VPan));
}

TEST_F(MenuSystem502, ACustomAspectRatioStaysChosenWhileItEqualsAPreset)
{
    EXPECT_TRUE(Set(Id::AspectRatioMode, 5));
    EXPECT_EQ(Get<int>(Id::AspectRatioMode), 5);
    EXPECT_FALSE(Visible(Id::AspectRatioValue));

    EXPECT_TRUE(Set(Id::AspectRatioMode, List(Id::AspectRatioMode).back().value));
    EXPECT_EQ(Get<int>(Id::AspectRatioMode), 7);
    EXPECT_TRUE(Visible(Id::AspectRatioValue));
    // The ratio is 1.6 straight after leaving preset 5, yet the mode must read 7, the custom entry
    // at the end of the list.
    EXPECT_EQ(Get<double>(Id::AspectRatioValue), 1.6);
    EXPECT_TRUE(Set(Id::AspectRatioValue, 2.35));
    EXPECT_EQ(Get<double>(Id::AspectRatioValue), 2.35);
}

TEST_F(MenuSystem502, TheFileShownIsTheFileActedOn)
{
    PutOnAir(1);
    Redraw();
    // After these commands files 7 and 9 remain. File 3 was saved last but is gone again, so the
    // rows have to fall back to 7.
    Ok("ICSAV -i 1 -f 7");
    Ok("ICSAV -i 1 -f 9");
    Ok("ICDEL -i 1 -f 1");
    Ok("ICSAV -i 1 -f 3");
    Ok("ICDEL -i 1 -f 3");
    List(Id::InputConfigList);

    EXPECT_EQ(Get<ListValue>(Id::InputRecallNumber).text, "7");
    EXPECT_EQ(Get<ListValue>(Id::InputDeleteNumber).text, "7");
    EXPECT_TRUE(Do(Id::InputRecallAction));
    EXPECT_EQ(Ask("ICREC -i 1 -?").Integer('f'), 7);

    // The fallback itself may go.
    Ok("ICDEL -i 1 -f 7");
    // The list is read again because another channel has deleted file 7. The delete row then moves
    // on to 9, and removing that one leaves no files, which hides the row.
    List(Id::InputConfigList);
    EXPECT_EQ(Get<ListValue>(Id::InputDeleteNumber).text, "9");
    EXPECT_TRUE(Do(Id::InputDeleteAction));
    EXPECT_TRUE(Visible(Id::InputNoSavedFiles));
    EXPECT_FALSE(Visible(Id::InputDeleteNumber));
}

TEST_F(MenuSystem301, TheInputBranchFollowsATakeFromAnotherChannel)
{
    EXPECT_FALSE(m_system->PreviewMezzIsPresent() || m_system->DVIFlexCableIsPresent() ||
                 m_system->Output3GSDIIsPresent());
    PutOnAir(1);
    Redraw();
    EXPECT_TRUE(Selectable(Id::HTotal));

    PutOnAir(5);
    // A change of the adjusted input is reported once: the first redraw after the take says true
    // and the next one false.
    EXPECT_TRUE(Redraw());
    EXPECT_FALSE(Redraw());
    EXPECT_FALSE(Selectable(Id::HTotal));
    EXPECT_EQ(Get<ListValue>(Id::InputFormat).text, "1920x1080i @60.00");

    // The menu's own keys are followed as well.
    EXPECT_TRUE(Set(Id::SelectedInput, 1));
    EXPECT_TRUE(Do(Id::Take));
    EXPECT_TRUE(Redraw());
    EXPECT_EQ(Get<MenuText>(Id::StatusProgramType), Ask("ISTAT -i 1 -p 1 -?").Text('t'));
    EXPECT_EQ(Get<MenuText>(Id::StatusProgramFormat), "1024x768 @60.00");
}

TEST_F(MenuSystem301, TheLogoReplacesTheInputRowsWhileItIsShown)
{
    PutOnAir(1);
    Redraw();
    EXPECT_TRUE(Do(Id::SaveLogoAction));
    // Reading this flag clears it, so the change made by saving the logo is used up before the
    // logo goes on air.
    Get<bool>(Id::LogoChanged);

    PutOnAir(kLogoInput);
    Redraw();
    EXPECT_TRUE(Get<bool>(Id::LogoChanged));
    EXPECT_FALSE(Get<bool>(Id::LogoChanged));
    EXPECT_EQ(List(Id::InputFormat).at(0).text, "LOGO");
    EXPECT_FALSE(Visible(Id::Contrast) || Visible(Id::DeleteLogo));

    PutOnAir(1);
    Redraw();
    // Leaving the logo counts as a change just as showing it does.
    EXPECT_TRUE(Get<bool>(Id::LogoChanged));
    EXPECT_TRUE(Visible(Id::Contrast));
}

TEST_F(MenuSystem502, TheWindowAndTheAdjustedPathMoveTogether)
{
    EXPECT_TRUE(m_system->PreviewMezzIsPresent() && m_system->DVIFlexCableIsPresent() &&
                m_system->Output3GSDIIsPresent());
    EXPECT_FALSE(Visible(Id::PipSetup));
    EXPECT_TRUE(Set(Id::OutputMode, ToInt(eOutMode::Pip)));
    EXPECT_TRUE(Visible(Id::PipSetup));
    EXPECT_EQ(Get<MenuText>(Id::StatusProgramType, MENU_GET_TITLE), "PIP1:");

    EXPECT_TRUE(Set(Id::AdjustPath, ToInt(eAdjustSelect::Program)));
    EXPECT_EQ(Get<int>(Id::PipSelect), 2);
    // The window and the path are two views of one setting: window 1 goes with the preview path
    // and window 2 with the program path.
    EXPECT_TRUE(Set(Id::PipSelect, 1));
    EXPECT_EQ(Ask("IADJ -?").Integer('p'), ToInt(eAdjustSelect::Preview));

    // Another channel has moved the path since the menu last looked, as it may while the row is being edited.
    Ok("IADJ -p 1");
    // The menu last set window 1 itself, so the value looks unchanged. It must be sent all the
    // same, or the path would stay where the other channel put it.
    EXPECT_TRUE(Set(Id::PipSelect, 1));
    EXPECT_EQ(Ask("IADJ -?").Integer('p'), ToInt(eAdjustSelect::Preview));
}

TEST_F(MenuSystem502, OnlyProtectedContentRefusesAFreeze)
{
    PutOnAir(1);
    EXPECT_TRUE(Do(Id::Freeze));
    EXPECT_TRUE(Get<bool>(Id::Freeze));
    EXPECT_TRUE(Do(Id::Freeze));
    EXPECT_FALSE(Get<bool>(Id::Freeze));

    // Input 6 gets HDCP switched on and a protected source, so the freeze must be refused and the
    // picture must stay live.
    Ok("HDCP -i 6 -m 1");
    Bench("plug 6 dvi-hdcp 1280x720p @60");
    PutOnAir(6);
    EXPECT_FALSE(Do(Id::Freeze));
    EXPECT_FALSE(Get<bool>(Id::Freeze));
}

TEST_F(MenuSystem502, AToggleInvertsWhatTheUnitHasNow)
{
    PutOnAir(1);
    for (const auto& [id, command] : {std::pair{Id::Freeze, "FREEZE"}, std::pair{Id::Black, "BLACK"}}) {
        SCOPED_TRACE(command);
        const std::string name = command;
        // Asks the unit over the other channel, so the check does not depend on what the menu
        // remembers.
        const auto on = [&] { return Ask(name + " -?").Integer('m') != 0; };

        // Each time after another channel has set it since the menu last did.
        EXPECT_TRUE(Do(id));
        EXPECT_TRUE(on());
        // The menu last switched it on and the unit now has it off. Inverting the remembered state
        // would send off again; inverting the real one gives on.
        Ok(name + " -m 0");
        EXPECT_TRUE(Do(id));
        EXPECT_TRUE(on());

        Ok(name + " -m 1");
        EXPECT_TRUE(Do(id));
        EXPECT_FALSE(on());
    }
}

/// DHCP restarts the interface, so it is sent only to change what the unit has: not what the row last showed.
TEST_F(MenuSystem502, DhcpIsSentWhenTheUnitHasTheOtherMode)
{
    // Counts the interface restarts in the journal, which tells a command that was sent from one
    // that was left out.
    const auto restarts = [this] { return std::ranges::count(Bench("journal"), "ifup -fv eth0"); };
    EXPECT_FALSE(Get<bool>(Id::Dhcp));

    // Switched on by another channel while the row still shows off.
    Ok("DHCP -m 1");
    // Counted after the other channel's command, so that its own restart is not included.
    const auto before = restarts();
    EXPECT_TRUE(Set(Id::Dhcp, false));
    EXPECT_EQ(Ask("DHCP -?").Integer('m'), 0);
    EXPECT_EQ(restarts(), before + 1);
    EXPECT_TRUE(Get<bool>(Id::System)); // unsaved

    // The other way round: the row showed it off, and another channel has switched it on already.
    Ok("DHCP -m 0");
    EXPECT_FALSE(Get<bool>(Id::Dhcp));
    Ok("DHCP -m 1");
    const auto now = restarts();
    EXPECT_TRUE(Set(Id::Dhcp, true));
    EXPECT_EQ(restarts(), now);
}

TEST_F(MenuSystem502, AFailedSaveLeavesTheLevelUnsaved)
{
    const char* const file = "/var/mxr/xml/system/SystemSettings.xml";
    EXPECT_TRUE(Set(Id::MenuContext, true));
    BlockSavesOf(file);
    // The level must stay marked as unsaved after a failed save, so that the change can still be
    // saved later.
    EXPECT_FALSE(Do(Id::SaveSystem));
    EXPECT_TRUE(Get<bool>(Id::System));

    AllowSavesOf(file);
    // Here the save is asked for through the id of the level itself instead of SaveSystem.
    EXPECT_TRUE(Do(Id::System));
    EXPECT_FALSE(Get<bool>(Id::System));
}

TEST_F(MenuSystem502, ARetryAfterAFailedEdidWriteSendsTheSameChoice)
{
    EXPECT_TRUE(Set(Id::EdidInput, 5));
    const ListDataObject_t format = List(Id::EdidFormat).front();
    // The chosen format must differ from the present one, or the comparison at the end would prove
    // nothing.
    ASSERT_NE(Get<ListValue>(Id::EdidFormat).text, format.text);
    ASSERT_EQ(Get<ListValue>(Id::EdidType).text, "Digital");
    EXPECT_TRUE(Set(Id::EdidFormat, ListValue{format.value, format.text}));
    EXPECT_TRUE(Set(Id::EdidType, ToInt(tag_eEdidInputType::Analog)));

    Bench("fault edid on");
    EXPECT_FALSE(Do(Id::EdidFormatAction));
    EXPECT_FALSE(Do(Id::EdidTypeAction));
    Bench("fault edid off");
    // Reading the rows between the attempts must not replace the pending choices with what the
    // unit still has, since the retry sets nothing anew.
    Get<ListValue>(Id::EdidFormat);
    Get<ListValue>(Id::EdidType);

    EXPECT_TRUE(Do(Id::EdidFormatAction));
    EXPECT_TRUE(Do(Id::EdidTypeAction));
    EXPECT_EQ(Get<ListValue>(Id::EdidFormat).text, format.text);
    EXPECT_EQ(Get<ListValue>(Id::EdidType).text, "Analog");
}

TEST_F(MenuSystem502, ChoicesAndAddressesTravelAsTexts)
{
    const ListDataObject_t format = List(Id::PreviewFormat).front();
    EXPECT_TRUE(Set(Id::PreviewFormat, ListValue{format.value, format.text}));
    EXPECT_EQ(Get<ListValue>(Id::PreviewFormat).text, format.text);
    // Only the output whose format was set is marked as changed.
    EXPECT_TRUE(Get<bool>(Id::PreviewOutput));
    EXPECT_FALSE(Get<bool>(Id::ProgramOutput));

    EXPECT_TRUE(Set(Id::SerialBaud, 1) && Set(Id::SerialParameters, 3));
    EXPECT_EQ(Get<ListValue>(Id::SerialBaud).text, "38400");
    EXPECT_EQ(Get<ListValue>(Id::SerialParameters).text, "E72");

    // Leading zeros do not make a part octal: 010 must be read as 10, not 8.
    Ok("ORVANEIP -s 010.001.000.009");
    EXPECT_EQ(Get<Ip4Address>(Id::ControllerIp), (Ip4Address{10, 1, 0, 9}));
    EXPECT_TRUE(Set(Id::StaticIp, Ip4Address{192, 168, 7, 200}));
    EXPECT_EQ(Ask("IP -?").Text('s'), "192.168.7.200");
    EXPECT_NE(Get<MacAddress>(Id::MacAddress), MacAddress{});

    EXPECT_EQ(Get<LabelText>(Id::ControllerStatus, MENU_GET_TEXT).text, "   n/a");
    EXPECT_TRUE(Set(Id::ControllerConnect, true));
    // The status is polled because it does not have to change at once after the connection is
    // switched on.
    EXPECT_TRUE(Eventually([&] { return Get<LabelText>(Id::ControllerStatus, MENU_GET_TEXT).text == " Retry"; }));

    Bench("temp 40");
    // 40 degrees Celsius are 40 * 9 / 5 + 32 = 104 degrees Fahrenheit.
    EXPECT_EQ(Get<double>(Id::TemperatureF), 104.0);
    EXPECT_EQ(Get<double>(Id::TemperatureC), 40.0);
    EXPECT_EQ(Get<MenuText>(Id::KernelDate), "Jan 09 2017");
}

TEST_F(MenuSystem502, FailedUpgradesAreReportedAsFailures)
{
    EXPECT_FALSE(Do(Id::WebCheckAction));
    // The status of the check is obtained with the setting operation, which fills in the value
    // passed to it.
    EXPECT_EQ(Get<int>(Id::WebCheckStatus, MENU_SET_VALUE), eERR_FAILED);
    EXPECT_FALSE(Visible(Id::WebUpgrade));
    EXPECT_FALSE(Do(Id::WebUpgradeAction));

    EXPECT_EQ(List(Id::UsbFile).at(0).text, "None");
    EXPECT_FALSE(Visible(Id::UsbUpgrade));

    // The name pushes the status beyond the part of a reply that queries read.
    PutFile("/stick/MXR/MXR-evaluation-build-for-the-trade-show.tar.gz", "no archive");
    Bench("usb " + HostPath("/stick"));
    // The list is asked for repeatedly until the file on the stick appears; without it the steps
    // below would have nothing to work on.
    ASSERT_TRUE(Eventually([&] { return List(Id::UsbFile).at(0).text.starts_with("MXR-eval"); }));
    EXPECT_TRUE(Visible(Id::UsbUpgrade));
    EXPECT_FALSE(Do(Id::UsbUpgradeAction));

    // A choice left over from a stick with more packages.
    EXPECT_TRUE(Set(Id::UsbFile, 2));
    // Only one package is on the stick, so reading the list has to bring the choice back from 2 to
    // 1.
    List(Id::UsbFile);
    EXPECT_EQ(Get<int>(Id::UsbFile), 1);
}

} // namespace
} // namespace sysif
