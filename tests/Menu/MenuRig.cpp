/*
 * Drives a menu by key presses against a scripted unit and keeps what it draws. Starting the rig
 * gives the menu a display, a unit and a small tree. Key presses then go to the menu, whose
 * questions are answered from the unit's tables and whose settings are noted there as text. Each
 * drawing is stored as a picture, from which the rig reads the screen, the LEDs and the cursor
 * row. Notes and pictures have a lock each, because the menu has threads of its own. A test must
 * start the rig before it presses a key or reads the screen.
 */
#include "MenuRig.h"

#include "Menu/engine/MenuNodeIP4Address.h"
#include "Menu/engine/MenuNodeList.h"
#include "Menu/engine/MenuRows.h"
#include "Menu/engine/MenuValueEditors.h"
#include "util/Text.h"

// An id left out of the table answers a read with false until a setting or the test itself adds
// it.
ScriptedSystem::ScriptedSystem()
{
    using enum MenuId;
    values = {
        {SoftwareVersion, MenuText("01.02.03")},
        {SystemName, MenuText("MXR-502")},
        {StatusProgramType, MenuText("DVI")},
        {StatusPreviewType, MenuText("SDI")},
        {OutputMode, 1},
        {AutoTake, 0},
        {VfdBrightness, 4},
        {ProgramStatus, ProgramPreviewStatus{.input = 5}},
        {PreviewStatus, ProgramPreviewStatus{.input = 3}},
        {InputFormat, ListValue{.text = "PAL"}},
        {EdidFormat, 1},
        {LogoSelection, 0},
    };
    // A choice's value is not its position: 720p comes third and has the value 7.
    lists[InputFormat] = lists[EdidFormat] = {{"NTSC", 1}, {"PAL", 2}, {"720p", 7}};
    lists[LogoSelection] = {{"Black", 0}, {"LOGO1", 1}, {"LOGO2", 2}};
}

bool ScriptedSystem::Cmd(eSysCmdType op, MenuId id, MenuData data)
{
    // Runs before the answer is worked out, so a hook that changes a table already affects the
    // call it was told about.
    if (onCall)
        onCall(op, id);

    switch (op) {
    case MENU_IS_VISIBLE:
        return !hidden.contains(id);
    case MENU_IS_SELECTABLE:
        return !fixed.contains(id);
    case MENU_CHOICE_VALID:
        // Only an int can be refused, and only from above: with the default limit 1000 passes and
        // 1001 does not, while a negative number or another type is accepted.
        return !data.As<int>() || *data.As<int>() <= highestValid;
    case MENU_SET_VALUE:
        // Setting this id is answered as a read, so it is neither noted nor stored, and onCall
        // hears of it twice: first as a setting, then as a read.
        return id == MenuId::WebCheckStatus ? Cmd(MENU_GET_VALUE, id, data) : Store(id, data);
    case MENU_GET_VALUE:
        // The contains test comes first because operator[] would add an entry for an unknown id,
        // and later reads would then answer false as a bool value instead of failing.
        return values.contains(id) && std::visit([&](const auto& value) { return data.Give(value); }, values[id]);
    case MENU_GET_LIST:
        return lists.contains(id) && data.Give(lists[id]);
    case MENU_GET_STEP:
        return steps.contains(id) && data.Give(steps[id]);
    case MENU_GET_TEXT:
        return data.GiveText(StringPrintf("#%d", *data.As<int>()));
    default:
        // A title request succeeds with the data left untouched; any other operation that gets
        // here is refused.
        return op == MENU_GET_TITLE;
    }
}

// Turns the data into a note and a new table value. Data of none of these types, such as that of
// an action, gives a note of the id alone and changes no value.
bool ScriptedSystem::Store(MenuId id, MenuData data)
{
    std::string text;
    std::optional<Value> value;
    if (const auto* choice = data.As<ListValue>()) {
        text = StringPrintf("=%d/%s", choice->value, choice->text.value_or("").c_str());
        // Only the number is kept, so the id holds an int from now on. The choice 720p is noted as
        // "=7/720p" but stored as 7.
        value = choice->value;
    } else if (const auto* number = data.As<int>()) {
        text = StringPrintf("=%d", *number);
        value = *number;
    } else if (const auto* flag = data.As<bool>()) {
        text = *flag ? "=on" : "=off";
        value = *flag;
    } else if (const auto* decimal = data.As<double>()) {
        text = StringPrintf("=%g", *decimal);
        value = *decimal;
    } else if (const auto* address = data.As<Ip4Address>()) {
        text = StringPrintf("=%d.%d.%d.%d", (*address)[0], (*address)[1], (*address)[2], (*address)[3]);
        value = *address;
    }
    // A failing id keeps its old value but is still noted below, so a test can see that the menu
    // tried.
    if (value && !failing.contains(id))
        values[id] = *value;

    // Guards the notes alone; the tables rely on the menu's own lock.
    const VLock lock(m_mutex);
    m_settings += StringPrintf("%s%d%s", m_settings.empty() ? "" : " ", ToInt(id), text.c_str());
    return !failing.contains(id);
}

std::string ScriptedSystem::TakeSettings()
{
    // Reading and clearing happen under one lock, so a setting noted meanwhile is neither lost nor
    // returned twice.
    const VLock lock(m_mutex);
    return std::exchange(m_settings, {});
}

void RecordingDisplay::Show()
{
    Picture picture{.brightness = m_brightness};
    // Zero characters in a row become blanks, so that the rows can be compared with plain text.
    for (int row = 0; row < GetHeight(); ++row)
        std::ranges::replace(picture.rows.emplace_back(Row(row)), '\0', ' ');

    for (int source = kFirstInput; source <= kInputCount; ++source)
        picture.leds += std::to_string(ToInt(GetLED(SourceLed(source))));
    picture.leds += ' ';
    // The order fixes the place of each digit after the blank: Select is the first and Take the
    // last.
    for (const Led led : {Led::Select, Led::Escape, Led::Freeze, Led::Pip1, Led::Pip2, Led::Take})
        picture.leds += std::to_string(ToInt(GetLED(led)));

    // Taken only once the picture is complete, so readers wait for no more than the push.
    const VLock lock(m_mutex);
    m_shown.push_back(picture);
}

// Returns a copy, since a later drawing may move the stored pictures. At least one picture must
// have been shown.
RecordingDisplay::Picture RecordingDisplay::Last()
{
    const VLock lock(m_mutex);
    return m_shown.back();
}

std::vector<std::string> RecordingDisplay::History()
{
    const VLock lock(m_mutex);
    std::vector<std::string> screens;
    for (const Picture& picture : m_shown) {
        // Merges only neighbours that look alike: screens A, A, B, A give A, B, A. A change of
        // LEDs or brightness alone adds nothing.
        if (screens.empty() || screens.back() != Condense(picture.rows))
            screens.push_back(Condense(picture.rows));
    }
    return screens;
}

namespace {

// Appends a node to the level below the parent, or starts that level when there is none. The
// result serves as the parent for the next level down.
template <typename Node, typename... Settings>
MenuNode* Add(MenuNode* parent, const MenuItem& item, const Settings&... settings)
{
    auto node = std::make_unique<Node>(item, settings...);
    MenuNode* const first = parent->GetNextNode();
    return first ? first->AddNodeAtEnd(std::move(node)) : parent->SetNextNode(std::move(node));
}

// Of the values on this branch the scripted unit starts with InputFormat alone; a test that needs
// another one to be read must put it in the table.
void AddInput(MenuNode* root)
{
    using enum MenuId;
    MenuNode* const input = Add<MenuNodeSubMenu>(root, {Input, "SETUP", "Input"});
    Add<MenuNodeList>(input, {InputFormat, "INPUT", "Format"}, ListSettings{.noValueText = "No Signal"});
    Add<MenuNodeList>(input, {.id = InputType, .title = "Type", .liveUpdate = true},
                      ListSettings{.choices = "1:RGB\n3:CVBS\n5:DVI\nignored", .wrapAround = true});
    Add<MenuNodeInteger>(input, {.id = PhaseA, .title = "Phase", .liveUpdate = true, .notAvailableMode = true});
    Add<MenuNodeInteger>(input, {.id = HSize, .title = "Size"}, IntegerSettings{.step = 3, .evenOnly = true});
    Add<MenuNodeFloat>(input, {.id = Contrast, .title = "Contrast", .liveUpdate = true},
                       FloatSettings{.percentSign = true});
    Add<MenuNodeFloat>(input, {.id = AspectRatioValue, .title = "Ratio"}, FloatSettings{.digits = 3, .step = 0.001});
    Add<MenuNodeBoolean>(input, {.id = PulldownComp, .title = "Pulldown"});

    MenuNode* const save = Add<MenuNodeSubMenu>(input, {.id = InputSaveConfig, .title = "Save"});
    Add<MenuNodeInteger>(save, {InputSaveNumber, "SAVE", "Number"});
    MenuNode* const recall = Add<MenuNodeSubMenu>(input, {.id = InputRecallConfig, .title = "Recall"});
    Add<MenuNodeList>(recall, {InputRecallNumber, "RECALL", "Number"});
    Add<MenuNodeStatusLine>(recall, {.id = InputNoSavedFiles, .selectable = false}, "No Saved Files");
}

void AddSystem(MenuNode* root)
{
    using enum MenuId;
    MenuNode* const system = Add<MenuNodeSubMenu>(root, {.id = System, .title = "System"});
    Add<MenuNodeInteger>(system, {.id = VfdBrightness, .header = "SYSTEM", .title = "Light", .liveUpdate = true});

    MenuNode* const address = Add<MenuNodeSubMenu>(system, {.id = StaticIpMenu, .title = "Address"});
    Add<MenuNodeIP4Address>(address, {StaticIp, "IP"});
    Add<MenuNodeHorizontalCursor>(address, {.id = AddressCursor, .selectable = false}, 3, 7);
    Add<MenuNodeStatusLine>(address, {});
    Add<MenuNodeConfirm>(address, {AddressConfirm, "APPLY?\n", "<SEL>=YES\n<ESC>=NO", false});

    Add<MenuNodeMacAddress>(system, {.id = MacAddress, .title = "M", .readOnly = true});
    MenuNode* const executive = Add<MenuNode>(system, {.id = ExecutiveMode, .title = "Executive"});
    Add<MenuNodeConfirm>(executive, {ExecutiveModeConfirm, "Executive?", "<SEL>", false});
    MenuNode* const temperature = Add<MenuNodeSubMenu>(system, {.id = Temperature, .title = "Temperature"});
    Add<MenuNodeFloat>(temperature, {.id = TemperatureC, .title = "C", .selectable = false, .refreshPeriod = 4s});
}

void AddCommands(MenuNode* root)
{
    using enum MenuId;
    MenuNode* const edid = Add<MenuNodeSubMenu>(root, {.id = Edid, .title = "EDID"});
    // The actionId names the invisible row added next, whose child does the writing, so the two
    // ids must stay the same.
    Add<MenuNodeList>(edid, {.id = EdidFormat, .header = "EDID", .title = "Format", .actionId = EdidFormatProgram});
    MenuNode* const program =
        Add<MenuNode>(edid, {.id = EdidFormatProgram, .title = " ", .visible = false, .continueAfterMessage = true});
    Add<MenuNodeAction>(program, {EdidFormatAction, nullptr, "Wait...", false},
                        ActionSettings{.successText = "Done", .failureText = "Failed"});

    MenuNode* const logo = Add<MenuNodeSubMenu>(root, {.id = Logo, .title = "Logo"});
    Add<MenuNodeList>(logo, {LogoSelection, "LOGO", "Selection"}, ListSettings{.alwaysReload = true});
    Add<MenuNodeAction>(Add<MenuNode>(logo, {.id = SaveLogo, .title = "Save"}), {SaveLogoAction});
    MenuNode* const erase = Add<MenuNode>(logo, {.id = DeleteLogo, .title = "Delete %s%%%d %s%"});
    Add<MenuNodeConfirm>(erase, {DeleteLogoConfirm, "Delete\n%s?", "<SEL>=YES\n<ESC>=NO", false}, "Deleting");

    Add<MenuNodeAction>(Add<MenuNode>(root, {.id = WebCheck, .title = "Check"}), {WebCheckAction},
                        ActionSettings{.failureText = "Error", .noNewsText = "No news"});
}

} // namespace

std::unique_ptr<MenuNode> BuildSmallTree(const MenuSystem& /*system*/)
{
    using enum MenuId;
    const auto statusLine = [](MenuId id, const char* title) {
        return std::make_unique<MenuNodeString>(
            MenuItem{.id = id, .title = title, .selectable = false, .readOnly = true});
    };
    std::unique_ptr<MenuNode> root = statusLine(StatusProgramType, "PROGRAM:");
    AddInput(root.get());
    AddSystem(root.get());
    AddCommands(root.get());
    // Both status lines lead to the same menu level. This must follow the branches, because root
    // has no level to share until AddInput has made it.
    root->AddNodeAtEnd(statusLine(StatusPreviewType, "NEXT:"))->ShareNextNode(root->GetNextNode());
    return root;
}

MenuContent MenuRig::Content()
{
    // The unit changes hands when the menu calls this, not when Content returns. The move passes
    // on the pointer and not the object, so `unit` still refers to it. After a second Start the
    // new menu asks a fresh unit, which `unit` does not reach.
    return {[this] { return m_unit ? std::move(m_unit) : std::make_unique<ScriptedSystem>(); }, BuildSmallTree};
}

void MenuRig::Start(bool quiet, bool locked)
{
    auto recorder = std::make_unique<RecordingDisplay>();
    // Kept before the move, which empties the recorder pointer; it is valid only as long as the
    // menu keeps the display.
    display = recorder.get();
    menu = std::make_unique<Menu>(std::move(recorder), Content(), quiet, locked);
    menu->Run();
}

std::string MenuRig::Press(std::initializer_list<Key> keys)
{
    // A refused key fails the test, but the keys after it are still pressed.
    for (const Key key : keys)
        EXPECT_TRUE(menu->KeyPress(key)) << "key " << ToInt(key);
    return Screen();
}

std::string MenuRig::GoTo(std::initializer_list<std::string_view> titles)
{
    Press({Key::Home});
    for (const std::string_view title : titles) {
        Press({Key::Select});
        // The title must begin right after the cursor mark and one more character, so a title
        // found further along the row does not count.
        for (int turns = 0; CursorRow().find(title) != 2; ++turns) {
            // Gives up after twenty turns. It throws because further keys would act on the wrong
            // row.
            if (turns == 20)
                throw std::runtime_error(std::string(title) + " is not in " + Screen());
            Press({Key::Down});
        }
    }
    return Screen();
}

// Gives an empty string when no row has a cursor mark, which GoTo takes as a row that does not
// match.
std::string MenuRig::CursorRow()
{
    for (const std::string& row : Split(Screen(), '|')) {
        if (row.starts_with('>') || row.starts_with('#'))
            return row;
    }
    return {};
}

testing::AssertionResult MenuRig::ScreenBecomes(const std::string& wanted)
{
    if (Eventually([&] { return Screen() == wanted; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen is " << Screen();
}
