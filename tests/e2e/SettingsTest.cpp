// What the unit keeps over a power cut, and what it makes of damaged settings files.

#include "common/SysErrors.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

using testing::AnyOf;
using testing::HasSubstr;

namespace {

// Saves settings through commands, then cuts the power, blocks the writing or edits the files, and
// checks what the next start reports. kStored gives one setting for each kind of file, and several
// tests run the same steps over its rows. The SettingsFiles helpers change files directly; the
// tests use the damaging ones between PowerCut and PowerOn, so that the start reads the damage and
// the running unit cannot write over it. The last tests carry a file from one model to others and
// count the formats that the outputs offer.
const std::string kXml = "/var/mxr/xml/";
const std::string kSystemFile = kXml + "system/SystemSettings.xml";
const std::string kProgramFile = kXml + "output/OutputSettings1.xml";

/// A setting in each kind of file, with two values that are not the factory's.
struct Stored {
    std::string file;
    std::string set; ///< the value goes behind it
    std::string first;
    std::string second;
    std::string save;
    std::string report; ///< a command whose reply holds the value
};

// These rows copy the strings above, which must stay defined before them: globals of one file are
// initialised from top to bottom. The system settings must stay the first row, since the test of a
// cut among saves takes kStored[0] and reads the -i field of its report.
const Stored kStored[] = {
    {kSystemFile, "UNITID -i ", "7", "8", "SAVE", "UNITID -?"},
    {kProgramFile, "ORES -o 1 -f ", "\"1364x768  @50\"", "\"1280x720p @60\"", "OCSAV -o 1", "ORES -o 1 -?"},
    {kXml + "input/InputSettings2.xml", "IBRT -i 2 -b ", "110", "90", "ICSAV -i 2", "IBRT -i 2 -?"},
    {kXml + "pip/PipSettings3.xml", "PIPHSIZE -p 1 -w ", "640", "960", "PIPSAV -p 1 -f 3", "PIPLIST"},
};

class SettingsFiles : public Unit502 {
protected:
    // Leaves the first value both in memory and in the file. For the first row it sends UNITID -i
    // 7 and then SAVE.
    void SaveFirstValue(const Stored& stored)
    {
        Ok(stored.set + stored.first);
        Ok(stored.save);
    }

    // Replaces the text between an element's opening tag and the next tag. The value goes in as it
    // is, without escaping, which lets a test plant control characters.
    void SetElement(const std::string& file, const std::string& element, const std::string& value)
    {
        std::string text = FileText(file);
        // The element must be in the file, with an opening tag that has no attributes; the first
        // match is taken. If it were missing, npos + 1 would wrap to 0 and the value would land at
        // the front of the file.
        const size_t start = text.find('>', text.find('<' + element + '>')) + 1;
        PutFile(file, text.replace(start, text.find('<', start) - start, value));
    }

    void CutInHalf(const std::string& file)
    {
        const std::string text = FileText(file);
        PutFile(file, text.substr(0, text.size() / 2));
    }
};

// Changes each setting twice but saves only the first change, so a report after the power cycle
// tells whether it came from the file.
TEST_F(SettingsFiles, WhatWasSavedOutlastsAPowerCutAndNothingElseDoes)
{
    std::vector<std::string> saved;
    for (const Stored& stored : kStored) {
        const std::string factory = Ok(stored.report);
        SaveFirstValue(stored);
        saved.push_back(Ok(stored.report));
        // If the saved value gave the same report as the factory's, a lost file would go
        // unnoticed.
        EXPECT_NE(saved.back(), factory);
    }
    // This loop runs after the last save, so that none of the saves above can carry a second value
    // into a file.
    for (const Stored& stored : kStored)
        Ok(stored.set + stored.second);

    PowerCycle();
    for (size_t n = 0; n < saved.size(); ++n)
        EXPECT_EQ(Ok(kStored[n].report), saved[n]);
}

TEST_F(SettingsFiles, APowerCutAmongSavesLeavesTheOldFileOrTheNew)
{
    const Stored& stored = kStored[0];
    SaveFirstValue(stored);
    const std::string first = FileText(stored.file);
    Ok(stored.set + stored.second);
    Ok(stored.save);
    const std::string second = FileText(stored.file);

    std::string saves;
    // Alternates UNITID -i 7, SAVE, UNITID -i 8, SAVE, and so on: 500 rounds make 1000 lines. The
    // loop below reads 100 replies, which are 50 rounds, so the unit still has saves queued while
    // the file is read.
    for (int n = 0; n < 500; ++n)
        saves += stored.set + (n % 2 ? stored.second : stored.first) + '\n' + stored.save + '\n';
    Connection client = Connect();
    client.Send(saves);

    // Whatever a reader can see, a power cut can leave behind.
    for (int replies = 0; replies < 100; ++replies) {
        client.ReadUntil('\4');
        ASSERT_THAT(FileText(stored.file), AnyOf(first, second));
    }
    PowerCut();
    EXPECT_THAT(FileText(stored.file), AnyOf(first, second));

    PowerOn();
    EXPECT_THAT(Field(Ok(stored.report), "-i"), AnyOf(stored.first, stored.second));
    // Whatever the cut left beside the file must not stand in the way of the next save.
    Ok(stored.save);
}

// For each kind of file, a refused save must report the failure and leave the old text whole.
TEST_F(SettingsFiles, ASaveThatCannotBeWrittenSaysSoAndKeepsTheFile)
{
    for (const Stored& stored : kStored) {
        SCOPED_TRACE(stored.save);
        SaveFirstValue(stored);
        const std::string before = FileText(stored.file);

        Ok(stored.set + stored.second);
        BlockSavesOf(stored.file);
        EXPECT_EQ(Status(stored.save), eERR_FAILED);
        EXPECT_EQ(FileText(stored.file), before);

        AllowSavesOf(stored.file);
        // The second value is still in memory after the failed save, so repeating the save alone
        // must now change the file.
        Ok(stored.save);
        EXPECT_NE(FileText(stored.file), before);
    }
}

// Gives several files different kinds of damage: a value out of range in a file that is otherwise
// whole, files cut in half, and a stub that breaks off in its closing tag. Their undamaged
// neighbours must load as they were saved.
TEST_F(SettingsFiles, DamageCostsOnlyTheValuesThatItTouches)
{
    const std::string factoryFormat = Ok("ORES -o 1 -?");
    Bench("plug 3 rgb 800x600 @60");
    PutOnAir(*this, 3);
    for (const Stored& stored : kStored)
        SaveFirstValue(stored);
    Ok("ORES -o 3 -f \"1280x720p @50\"");
    Ok("OCSAV -o 3");
    // Taken before PIPSAV -f 2 on purpose: that file is damaged below, and the list must then look
    // as if it had not been saved.
    const std::string pipList = Ok("PIPLIST");
    const std::string brightness = Ok("IBRT -i 2 -?");
    Ok("PIPSAV -p 2 -f 2");
    Ok("IBRT -i 1 -b 80");
    Ok("ICSAV -i 1");
    PowerCut();

    SetElement(kSystemFile, "ProgramInput", "300");
    CutInHalf(kProgramFile);
    CutInHalf(kXml + "input/InputSettings1.xml");
    PutFile(kXml + "pip/PipSettings2.xml", "<Saved>1</Sav");
    // Taken after the damage and before the start, to show at the end that the start does not
    // rewrite a damaged file.
    const std::string damaged = FileText(kSystemFile) + FileText(kProgramFile);
    PowerOn();

    EXPECT_EQ(Ok("ISEL -?"), "ISEL -i1 -e 0\n");
    EXPECT_THAT(Ok("LDMP -l 2"), HasSubstr("ProgramInput \"300\""));
    // The unit's number stands in the same file as the bad ProgramInput and must survive it.
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "7");
    EXPECT_EQ(Ok("ORES -o 1 -?"), factoryFormat);
    EXPECT_EQ(Field(Ok("ORES -o 3 -?"), "-f"), "1280x720p @50");
    // The file held 80 before it was cut in half, so 100.00 shows that nothing of the saved
    // brightness was used.
    EXPECT_EQ(Field(Ok("IBRT -i 1 -?"), "-b"), "100.00");
    EXPECT_EQ(Ok("IBRT -i 2 -?"), brightness);
    EXPECT_EQ(Ok("PIPLIST"), pipList);
    EXPECT_EQ(FileText(kSystemFile) + FileText(kProgramFile), damaged);
}

// The byte 0x04 ends a reply. Sent out raw from a file, it would end one early, and a client would
// take the rest of the text for the next reply.
TEST_F(SettingsFiles, ATextInAFileForgesNoReply)
{
    Bench("plug 3 rgb 800x600 @60");
    PutOnAir(*this, 3);
    Ok("ICSAV -i 3");
    PowerCut();
    SetElement(kXml + "input/InputSettings3.xml", "Name", "8\x04\r\n\x1B @60");
    SetElement(kSystemFile, "ProgramInput", "x\x04\ny");
    PowerOn();

    EXPECT_THAT(Ok("ICLIST"), HasSubstr(" 3      Analog    8???? @60\n"));
    Ok("ICREC -i 3 -f 3");
    EXPECT_EQ(Field(Ok("IRES -i 3 -?"), "-f"), "8???? @60");
    // The log writes control characters as escapes where the replies above show question marks.
    // The line feed thus reads as the characters \x0A and starts no new line.
    EXPECT_THAT(Ok("LDMP -l 2"), HasSubstr("ProgramInput \"x\\x04\\x0Ay\" is not valid"));
    EXPECT_EQ(Ok("ISEL -?"), "ISEL -i1 -e 0\n");
}

// Removes the whole settings tree while the unit is off. The unit must still start, show a picture
// and report an output format, but SAVE must admit that it failed.
TEST_F(SettingsFiles, TheUnitRunsWithoutAnyOfThemOrTheirFactoryCopies)
{
    PowerCut();
    DeleteFile(kXml);
    Config().bench = {"plug 5 dvi 1280x720p @60"};
    PowerOn();

    PutOnAir(*this, 5);
    EXPECT_EQ(Picture(*this), "input 5");
    EXPECT_EQ(Field(Ok("ORES -o 1 -?"), "-f"), "1024x768 @59.94");
    EXPECT_EQ(Status("SAVE"), eERR_FAILED);
}

// Saves a file on a 502 that names inputs 8 and 7 and preview board settings, then starts a 301
// and a 501 with it. Values that the model lacks are refused one by one, with a warning in the
// log.
TEST(ModelSettings, ASmallerModelLoadsOnlyWhatItHas)
{
    Unit large({.model = 502, .bench = {"plug 7 dvi 1280x720p @60", "plug 8 dvi 1280x720p @60"}});
    large.PowerOn();
    for (const char* line :
         {"PREVIEW -i 8 -t", "PREVIEW -i 7", "OSRC -s 1", "BACKGND -o 3 -b 2", "HDCP -o 3 -m 1", "SAVE"})
        large.Ok(line);
    const std::string saved = large.FileText(kSystemFile);

    for (const int model : {301, 501}) {
        Unit unit({.model = model});
        unit.PowerOn();
        unit.PowerCut();
        unit.PutFile(kSystemFile, saved);
        unit.PowerOn();

        const bool small = model == 301;
        EXPECT_EQ(Field(unit.Ok("PROGRAM -?"), "-i"), small ? "1" : "8") << model;
        // Without the preview board, full-screen mode starts with the program on both sides.
        EXPECT_EQ(Field(unit.Ok("PREVIEW -?"), "-i"), small ? "1" : "8") << model;
        const std::string log = unit.Ok("LDMP -l 2");
        // The comparison works both ways: the 301 must log both warnings, and the 501, which has
        // these inputs, neither.
        for (const char* warning : {"ProgramInput \"8\" is not valid, keeping 1", "PreviewInput \"7\" is not valid"})
            EXPECT_EQ(log.find(warning) != std::string::npos, small) << log;
        EXPECT_THAT(log, HasSubstr("PreviewSource \"1\" is not valid, keeping 0"));

        // What needs the preview board reports its default, and a setting of it stores nothing.
        ExpectReplies(unit, {
                                {"OSRC -?", "OSRC -s 0 --min 0 --max 1 -e 0"},
                                {"OSRC --list", "0:\"Preview\"\nOSRC -e 0"},
                                {"OSRC -s 0", "OSRC -e 0"},
                                {"BACKGND -o 3 -b 4", "BACKGND -e 0"},
                                {"BACKGND -o 4 -?", "BACKGND -o 4 -b 1 --min 1 --max 1 -e 0"},
                                {"BACKGND -o 3 --list", "1:\"Black\"\nBACKGND -e 0"},
                                {"HDCP -o 3 -m 1", "HDCP -e 0"},
                                {"HDCP -o 3 -?", "HDCP -o 3 -m 0 --min 0 --max 1 -e 0"},
                            });
        // The refused 1 must not stay in the file: a save writes the value that the unit runs
        // with.
        unit.Ok("SAVE");
        EXPECT_THAT(unit.FileText(kSystemFile), HasSubstr("<PreviewSource>0</PreviewSource>"));
    }
}

// Counts the lines of the list. A list of 121 formats splits into 122 pieces, the last being the
// status.
size_t CountFormats(Unit& unit, int output)
{
    return Split(unit.Ok(StringPrintf("ORES -o %d --list", output)), '\n').size() - 1; // less the status line
}

TEST_F(Unit502, TheFormatTableServesOutputsAndInputsButItsPlaceholderIsNoFormat)
{
    EXPECT_EQ(CountFormats(*this, 1), 121u);

    Bench("plug 2 rgb 1280x1024 @60");
    Ok("ISEL -i 2");
    EXPECT_EQ(Field(Ok("IRES -i 2 -?"), "-f"), "1280x1024 @60");

    // The placeholder must be refused by number and by name in all three commands.
    for (const std::string command : {"ORES -o 1", "EDID -i 1", "IRES -i 2"}) {
        EXPECT_EQ(Status(command + " -n 0"), eERR_CMD_PARAM_ERROR) << command;
        EXPECT_EQ(Status(command + " -f \"Invalid Signal\""), eERR_CMD_PARAM_ERROR) << command;
    }
}

// With this board the program output offers 126 - 121 = 5 more formats, and output 3 keeps the
// usual count.
TEST_F(Unit502With3G, OnlyTheProgramOutputOffersTheInterlacedFormats)
{
    EXPECT_EQ(CountFormats(*this, 1), 126u);
    EXPECT_EQ(CountFormats(*this, 3), 121u);
}

} // namespace
