// Saving, recalling and deleting the configurations of inputs and of PIP windows.

#include "Menu/sysif/InputBranch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sysif {
namespace {

/// One of the two kinds of configuration file.
struct Files {
    const char* command; ///< recalls one, lists those that exist, and reports the one in use
    // The option that says whose files are meant, with a placeholder that is filled in when the
    // command is sent.
    const char* scope;
    Range numbers;
    // The list belongs to the unit, not to one input or window, so a fetch for another input
    // replaces it.
    ChoiceList UnitMirror::*list;

    std::string Address() const { return std::string(command) + ' ' + scope; }
};
constexpr Files kInputFiles{"ICREC", "-i {input}", {1, kInputConfigCount}, &UnitMirror::m_InputConfigList};
constexpr Files kPipFiles{"PIPREC", "-p {pip}", {1, kPipConfigCount}, &UnitMirror::m_PipConfigList};

// Both number ranges start at 1, so 0 can't be mistaken for a file.
constexpr int kNotChosen = 0;

Condition AnySaved(Files files)
{
    // This looks at the list as last fetched and asks the unit nothing, so it is as current as the
    // last fetch through SavedList.
    return [files](UnitMirror& unit) { return !(unit.*files.list).empty(); };
}

Condition NoneSaved(Files files)
{
    // As the exact opposite of AnySaved, it shows the "no saved files" row just when the recall
    // row is hidden.
    return std::not_fn(AnySaved(files));
}

// Reads the number at the start of the text and stops at the first other character: "12 Studio"
// gives 12. A text that doesn't start with a number gives 0, which equals kNotChosen.
int NumberOf(const ListDataObject_t& file)
{
    return atoi(file.text.c_str());
}

// Returns a reference into the unit, so assigning to it changes the stored choice. The rule must
// have been built with an int cell.
int& ChosenFile(const Request& request)
{
    return *request.rule.cell.Value<int>(request.unit);
}

/// Starts the choice from the file in use.
bool AskFileInUse(const Request& request)
{
    const Reply reply = request.Ask();
    if (reply.Failed() || !reply.Has('f'))
        return false;
    // The number is stored unchecked; the hooks of SaveNumber and SavedNumber test it before they
    // show it.
    ChosenFile(request) = reply.Integer('f');
    return true;
}

/// Without a value it forgets the choice.
bool ChooseFile(const Request& request)
{
    const int* number = request.data.As<int>();
    // Nothing is sent here. A value that fails validation leaves the old choice, and one that
    // passes waits in the cell until the action row sends it.
    if (!request.Validate())
        return false;
    ChosenFile(request) = number ? *number : kNotChosen;
    return true;
}

ItemRule FileNumber(MenuId id, Files files, Cell cell)
{
    return Integer(id, std::move(cell)).Query(files.Address() + " -?", 'f').On(MENU_SET_VALUE, ChooseFile);
}

/// Any file, saved or not.
ItemRule SaveNumber(MenuId id, Files files, Cell cell)
{
    const auto get = [files](const Request& request) {
        int& number = ChosenFile(request);
        // The unit is asked while there is no choice yet, so a number picked by the user is not
        // overwritten. `number` refers to the cell, so it already holds the answer when the range
        // is tested.
        if (number <= kNotChosen && !AskFileInUse(request))
            return false;
        if (!files.numbers.Contains(number)) {
            printf("%s query returned an invalid file number (%d); forcing it to 1 instead\n", files.command, number);
            // The correction goes into the cell, so the save action sends the number that is
            // shown.
            number = files.numbers.min;
        }
        return request.data.Give(number);
    };
    return FileNumber(id, files, std::move(cell)).Limited(Limits::Refused, files.numbers).On(MENU_GET_VALUE, get);
}

/// One of the saved files. The number that the row shows is always the one that its action will send.
ItemRule SavedNumber(MenuId id, Files files, Cell cell, const Cell& fallbackCell)
{
    // The fallback cell is captured by value, because the hook runs long after the argument it was
    // built from is gone.
    const auto get = [files, fallbackCell](const Request& request) {
        const ChoiceList& saved = request.unit.*files.list;
        const auto isSaved = [&saved](int file) { return std::ranges::count(saved, file, NumberOf) > 0; };

        int& number = ChosenFile(request);
        // An empty list must be turned away here, since saved.front() is used below. The unit is
        // asked first, so its answer may be stored even when the hook then returns false.
        if ((number == kNotChosen && !AskFileInUse(request)) || !request.data.As<MenuText>() || saved.empty())
            return false;
        if (!isSaved(number)) {
            int& fallback = *fallbackCell.Value<int>(request.unit);
            // With files 5 and 8 saved and 3 chosen, a fallback of 8 is used as it is, while a
            // fallback of 2 is replaced by 5. The result is stored in both cells. The input's
            // recall and delete rows share one fallback, so they settle on the same file.
            if (!isSaved(fallback))
                fallback = NumberOf(saved.front());
            number = fallback;
        }
        return request.data.GiveText(std::to_string(number));
    };
    // The list is handed over from memory; the row relies on SavedList having fetched it when the
    // level was entered.
    return FileNumber(id, files, std::move(cell))
        .Visible(AnySaved(files))
        .On(MENU_GET_VALUE, get)
        .On(MENU_GET_LIST, [files](const Request& request) { return request.data.Give(request.unit.*files.list); });
}

/// Fetched when a level that chooses among the saved files is entered.
ItemRule SavedList(MenuId id, Files files)
{
    return Item(id).Lists(files.Address(), files.list).On(MENU_GET_LIST, [files](const Request& request) {
        printf("Must retrieve list for %s\n", files.command);
        return request.FetchList();
    });
}

void ForgetInputChanges(UnitMirror& unit)
{
    unit.m_InputChanged = false;
}

void AfterInputRecall(UnitMirror& unit)
{
    UpdateInputFillMode(unit);
    // Forgetting the save number makes the save row ask for the file in use again, which the
    // recall may have changed.
    unit.Input().m_SaveFileNumber = kNotChosen;
}

void AfterInputDelete(UnitMirror& unit)
{
    // The list is fetched again before a new number is picked, or the deleted file could be
    // offered once more. With 2, 5 and 7 saved, deleting 2 leaves 5 as the next to delete; with
    // none left, the number of the current input is used.
    unit.Fetch(MenuId::InputConfigList);
    const ChoiceList& saved = unit.m_InputConfigList;
    unit.Input().m_ListedFileNumber = kNotChosen;
    unit.Input().m_DeleteFileNumber = saved.empty() ? unit.m_Input : NumberOf(saved.front());
}

void AnnouncePipRecall(UnitMirror& unit)
{
    printf("In menu sending PIPREC for Pip%d and file %d\n", unit.m_PipSelect, unit.Pip().m_PipRecallFileNumber);
}

} // namespace

Rules SavedFileRules()
{
    using Id = MenuId;
    using In = InputMirror;
    using Pip = PipMirror;

    // A number row and its action are given the same cell, which is how the chosen number reaches
    // the command. The cells are members of the input or window mirror, so each input and window
    // keeps its own choice.
    return {
        SaveNumber(Id::InputSaveNumber, kInputFiles, &In::m_SaveFileNumber),
        Action(Id::InputSaveAction, "ICSAV -i {input} -f {value}", &In::m_SaveFileNumber)
            .Before(ForgetInputChanges)
            .Expects(Outcome::Success)
            .Pauses(1s),
        Action(Id::InputResetConfig, "ICRST -i {input}")
            .Before(ForgetInputChanges)
            .Then(UpdateInputFillMode)
            .Visible(NotLogo),

        SavedList(Id::InputConfigList, kInputFiles),
        Items({Id::InputRecallFile, Id::InputDeleteFile}).Visible(AnySaved(kInputFiles)),
        Item(Id::InputNoSavedFiles).Visible(NoneSaved(kInputFiles)),
        SavedNumber(Id::InputRecallNumber, kInputFiles, &In::m_RecallFileNumber, &In::m_ListedFileNumber),
        Action(Id::InputRecallAction, "ICREC -i {input} -f {value}", &In::m_RecallFileNumber).Then(AfterInputRecall),
        SavedNumber(Id::InputDeleteNumber, kInputFiles, &In::m_DeleteFileNumber, &In::m_ListedFileNumber),
        Action(Id::InputDeleteAction, "ICDEL -i {input} -f {value}", &In::m_DeleteFileNumber).Then(AfterInputDelete),

        SaveNumber(Id::PipSaveNumber, kPipFiles, &Pip::m_PipSaveFileNumber),
        Action(Id::PipSaveAction, "PIPSAV -p {pip} -f {value}", &Pip::m_PipSaveFileNumber)
            .Expects(Outcome::Success)
            .Pauses(1s),

        SavedList(Id::PipConfigList, kPipFiles),
        Item(Id::PipRecallFile).Visible(AnySaved(kPipFiles)),
        Item(Id::PipNoSavedFiles).Visible(NoneSaved(kPipFiles)),
        SavedNumber(Id::PipRecallNumber, kPipFiles, &Pip::m_PipRecallFileNumber, &Pip::m_PipListedFileNumber),
        Action(Id::PipRecallAction, "PIPREC -p {pip} -f {value}", &Pip::m_PipRecallFileNumber)
            .Before(AnnouncePipRecall)
            .Then([](UnitMirror& unit) { unit.Pip().m_PipSaveFileNumber = kNotChosen; }),
    };
}

} // namespace sysif
