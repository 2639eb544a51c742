// The XML layer, the files, and the input, output, PIP, logo and product records.

#include "settings/InputSettings.h"
#include "settings/LogoSetting.h"
#include "settings/OutputSettings.h"
#include "settings/PipSetting.h"
#include "settings/ProductSettings.h"
#include "settings/xml_util.h"
#include "support/BoardTest.h"
#include "support/Printed.h"
#include "support/XmlText.h"
#include "video/VideoFormatsMgr.h"

#include <cmath>
#include <gmock/gmock.h>

using testing::HasSubstr;
using ticpp::Document;

namespace {

using Xml = BoardTest;
using Files = BoardTest;
using Records = BoardTest;

const std::string kXml = "/var/mxr/xml/";
const std::string kOutputFile = kXml + "output/OutputSettings1.xml";
const std::string kOutputDefault = kXml + "output/default/OutputSettings1.xml";
const std::string kLogoFile = kXml + "logo/LogoSettings.xml";

// The live file comes first, then the factory file that stands in for it, both relative to the XML
// folder.
SettingsFile OutputFile()
{
    return {"output/OutputSettings1.xml", "output/default/OutputSettings1.xml"};
}

template <typename Record>
std::string XmlOf(const Record& record)
{
    // Save adds elements to a const Document, so const does not protect the content of the tree
    // here.
    const Document document;
    EXPECT_EQ(record.Save(document), eSUCCESS);
    return document.Print();
}

} // namespace

TEST_F(Xml, ReadersFallBackOrThrow)
{
    const Document document = Document::Parse("<Word>abc</Word><Empty /><Unit>12px</Unit><Wide>300</Wide>");
    const struct {
        const char* element;
        const char* note;
    } unreadable[] = {
        {"Word", ""}, {"Empty", "Empty missing, returning 160\n"}, {"Absent", "Absent missing, returning 160\n"}};
    for (const auto& c : unreadable) {
        int value = 7;
        // Without a default the reader throws and leaves the variable alone, so the 7 survives.
        // With one it stores 160, and prints a note only if the element is empty or absent, not if
        // its text is no number.
        EXPECT_THROW(GetIntElement(document, c.element, value), ticpp::Exception);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(Printed([&] { GetIntElement(document, c.element, value, 160); }), c.note);
        EXPECT_EQ(value, 160);
    }

    uint8_t narrow = 0;
    GetUINT8Element(document, "Unit", narrow);
    // Digits at the start are enough; the unit after them is ignored.
    EXPECT_EQ(narrow, 12);
    GetUINT8Element(document, "Wide", narrow, 1);
    // A number too wide for a byte still counts as readable, so the default of 1 is not used. Only
    // the low 8 bits remain: 300 - 256 = 44.
    EXPECT_EQ(narrow, 44);
}

TEST_F(Xml, TextsComeBackAsTheyWere)
{
    // Covers double spaces, characters with a meaning in XML, a byte that is not valid UTF-8, and
    // a tab.
    for (const std::string text : {"1366x768  @50", "a<b & \"c\"", "caf\xE9", "tab\there"}) {
        const Document written = SettingsFile::NewDocument("Test");
        AddStringElement(written, "Name", text);
        AddIntElement(written, "Next", 1);
        EXPECT_EQ(GetElement(Document::Parse(written.Print()), "Name").GetText(), text);
    }
    // A byte order mark and the line breaks and indentation around the text are dropped, while the
    // two spaces inside it stay.
    const Document edited = Document::Parse("\xEF\xBB\xBF<Name>\r\n  1366x768  @50\r\n</Name>");
    EXPECT_EQ(GetElement(edited, "Name").GetText(), "1366x768  @50");
}

TEST_F(Xml, NumbersComeBackAsTheyWere)
{
    // Percentages of whole pixels, ratios, and values that a person types, which keep their short text.
    const struct {
        float value;
        const char* text;
    } cases[] = {{-50.0f / 1024 * 100, "-4.8828125"},
                 {301.0f / 1920 * 100, nullptr},
                 {16.0f / 9, "1.7777778"},
                 {1.0f / 3, nullptr},
                 {42.5f, "42.5"},
                 {100, "100"},
                 {-23.75f, "-23.75"},
                 {1.33f, "1.33"},
                 {1e-30f, nullptr}};
    for (const auto& c : cases) {
        const Document written;
        AddFloatElement(written, "Value", c.value);
        // A null text means that only the round trip counts and the digits are free.
        if (c.text != nullptr) {
            EXPECT_EQ(GetElement(written, "Value").GetText(), c.text);
        }
        float read = 0;
        GetFloatElement(Document::Parse(written.Print()), "Value", read);
        // The comparison is exact, so the text needs enough digits to give back the same float.
        // -50 / 1024 * 100 is -4.8828125 to the last digit, while 1 / 3 has no finite decimal form
        // and must still return unchanged.
        EXPECT_EQ(read, c.value) << GetElement(written, "Value").GetText();
    }
}

TEST_F(Files, AMissingFileIsCopiedFromTheFactoryOne)
{
    const std::string copied = kOutputFile + " didn't exist. Copied " + kOutputDefault + ".\n";
    EXPECT_EQ(Printed([] { OutputFile().VerifyExists(); }), copied);
    EXPECT_EQ(FileText(kOutputFile), FileText(kOutputDefault));
    // The file exists now, so the second call copies nothing and prints nothing.
    EXPECT_EQ(Printed([] { OutputFile().VerifyExists(); }), "");

    DeleteFile(kOutputFile);
    DeleteFile(kOutputDefault);
    // The message about copying appears even if there was nothing to copy from; only the second
    // message tells that the file is still missing.
    EXPECT_EQ(Printed([] { OutputFile().VerifyExists(); }), copied + kOutputFile + " still doesn't exist!\n");
}

TEST_F(Files, AFileCutOffAnywhereGivesTheFactoryValuesAndStays)
{
    // Differs from the resolution stored below, so the result shows which of the two files was
    // used.
    PutFile(kOutputDefault, Tag("OutputSettings", Tag("ORes", "800x600 @60")));
    OutputSettings stored;
    stored.SetORes("1280x720p @50");
    const Document document = SettingsFile::NewDocument("Output");
    ASSERT_EQ(stored.Save(document), eSUCCESS);
    const std::string whole = document.Print();
    // Begins with an empty file and stops short of the last closing bracket, since with that the
    // document would be whole.
    for (size_t length = 0; length < whole.rfind('>'); ++length) {
        PutFile(kOutputFile, whole.substr(0, length));
        ASSERT_EQ(OutputSettings(OutputFile().LoadOrDefault()).GetORes(), "800x600 @60") << length;
        // Loading must not repair or replace the damaged file, so its size is still that of the
        // cut.
        ASSERT_EQ(FileText(kOutputFile).size(), length);
    }
    DeleteFile(kOutputDefault);
    // The live file is still damaged and the factory file is gone, which leaves the values built
    // into the record.
    EXPECT_EQ(XmlOf(OutputSettings(OutputFile().LoadOrDefault())), XmlOf(OutputSettings()));
}

TEST_F(Files, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    const PipSetting pips;
    const std::string pipFile = kXml + "pip/PipSettings3.xml";
    const LogoSetting logos;
    for (const std::string& path : {pipFile, kLogoFile, kXml + "pip/PipSettings4.xml"})
        PutFile(path, "old");
    // Files 3 and the logo file cannot be written from here on, while file 4 still can. That tells
    // a reset that stops at the first failure from one that carries on.
    BlockSavesOf(pipFile);
    BlockSavesOf(kLogoFile);

    EXPECT_EQ(pips.savePipSettingToXML(3), eERR_FAILED);
    EXPECT_EQ(pips.factoryReset(), eERR_FAILED);
    EXPECT_EQ(logos.Save(), eERR_FAILED);
    EXPECT_EQ(logos.FactoryReset(), eERR_FAILED);
    EXPECT_EQ(FileText(pipFile), "old");
    EXPECT_EQ(FileText(kLogoFile), "old");
    // The reset reported a failure because of file 3, yet it went on and restored file 4.
    EXPECT_EQ(FileText(kXml + "pip/PipSettings4.xml"), FileText(kXml + "pip/default/PipSettingsDefault.xml"));
}

TEST_F(Files, TheFactoryFilesAreWhatASaveOfTheDefaultsWrites)
{
    const auto withHead = [](const char* subject, int saved) {
        // The Saved element goes in before the record adds its own. The files are compared as
        // whole texts, so the order of the elements counts.
        Document document = SettingsFile::NewDocument(subject);
        AddIntElement(document, "Saved", saved);
        return document;
    };
    const auto expectInput = [&](const std::string& name, eInputTypes type) {
        const bool sdi = type == eInputTypes::SDI;
        // The SDI input starts with an interlaced format and YCbCr, the others with the default
        // format and RGB. The aspect ratio is taken from the format, so the two cannot disagree.
        const VideoFormat format(sdi ? "1920x1080i @59.94" : kDefaultFormatName);
        InputSettings settings;
        settings.SetInAutoAcquireMode(1);
        settings.SetType(type);
        settings.SetAspectRatio(format.FormatGetAspectRatio());
        settings.SetColorSpace(sdi ? eColorSpace::YCbCr : eColorSpace::RGB);
        settings.SetEDIDType(type == eInputTypes::DVI ? tag_eEdidInputType::Digital : tag_eEdidInputType::Analog);
        const Document document = withHead("Input", 0);
        EXPECT_EQ(settings.Save(document), eSUCCESS);
        // The data of the format follows the settings in the same document; calling this before
        // Save would change the text.
        format.SaveData(document);
        EXPECT_EQ(FileText(kXml + "input/InputSettings" + name + ".xml"), document.Print()) << name;
    };
    for (int config = 1; config <= kInputConfigCount; ++config) {
        const eInputTypes type = config == kSdiInput ? eInputTypes::SDI : eInputTypes::RGB;
        // The DVI check is made last and wins over the type chosen above, so an input is RGB only
        // if it is neither the SDI input nor a DVI one.
        expectInput(std::to_string(config), IsDviInput(config) ? eInputTypes::DVI : type);
    }
    expectInput("Logo", eInputTypes::Logo);

    // An output file is marked as saved with 1, while the input files above carry 0.
    const Document output = withHead("Output", 1);
    EXPECT_EQ(OutputSettings().Save(output), eSUCCESS);
    EXPECT_EQ(FileText(kOutputDefault), output.Print());
    EXPECT_EQ(FileText(kXml + "output/default/OutputSettings3.xml"), output.Print());

    // Save writes the live logo file itself, so here two files are compared instead of a file and
    // a document.
    EXPECT_EQ(LogoSetting().Save(), eSUCCESS);
    EXPECT_EQ(FileText(kLogoFile), FileText(kXml + "logo/default/LogoSettings.xml"));
}

TEST_F(Records, EveryInputSettingComesBackEvenOutsideItsRange)
{
    // The values stand in the order of the fields. The numbers all differ, so two fields swapped
    // while saving or loading would show, and several lie at the edge of a 16-bit field or beyond
    // a sensible range.
    const tag_sInputSettings values = {"PAL (576i)",
                                       1.5f,
                                       2,
                                       3,
                                       4,
                                       500,
                                       6,
                                       7,
                                       8,
                                       -9,
                                       10,
                                       eColorSpace::YCbCr,
                                       12,
                                       13,
                                       14,
                                       15,
                                       eInputTypes::YPbPr,
                                       17,
                                       1.85f,
                                       19,
                                       65535,
                                       480,
                                       -8,
                                       23,
                                       tag_eEdidInputType::Analog,
                                       0,
                                       eInputFillMode::Stretch};
    InputSettings settings;
    settings.Update(values);
    EXPECT_EQ(InputSettings(Document::Parse(XmlOf(settings))).Retrieve(), values);
    EXPECT_EQ(settings.GetPhaseOffset(ePath_tag::A), 14);
    // Without a defined path the caller gets the offset that follows the one of path A in the
    // record, 15 and not 14.
    EXPECT_EQ(settings.GetPhaseOffset(ePath_tag::Undefined), 15);
}

TEST_F(Records, AnInputKeepsItsOwnModesAndDefaultsWhatAFileLacks)
{
    InputSettings settings;
    settings.SetEDIDType(tag_eEdidInputType::Digital);
    // Update passes over the EDID type and the auto acquire mode: the 1 given here is not taken,
    // and the type set above stays Digital.
    settings.Update({.Hue = 5, .SyncSlice = 90, .AutoAcqMode = 1});
    EXPECT_EQ(settings.GetEDIDType(), tag_eEdidInputType::Digital);
    EXPECT_EQ(settings.GetInAutoAcquireMode(), 0);

    EXPECT_THAT(Printed([&] { EXPECT_EQ(settings.Load(Document::Parse("<Saved>1</Saved>")), eERR_FAILED); }),
                HasSubstr("Exception loading InputSettings.xml"));
    // Without the InputSettings element the load fails as a whole and leaves the record untouched.
    EXPECT_EQ(settings.GetHue(), 5);

    const Document sparse = Document::Parse(Tag("InputSettings", Tag("Hue", "abc") + Tag("VPan", "-3")));
    EXPECT_THAT(Printed([&] { settings.Load(sparse); }), HasSubstr("SyncSlice missing, returning 160\n"));
    // Once the InputSettings element is found, no old value survives: Hue goes from 5 to its
    // default because abc is no number, and SyncSlice from 90 to 160 because it is absent. VPan
    // alone comes from the file.
    EXPECT_EQ(settings.Retrieve(), tag_sInputSettings{.VPan = -3});
}

TEST_F(Records, AnOutputRefusesOnlyWhatItCouldNotStartWith)
{
    const struct {
        const char* element;
        const char* text;
        bool kept;
    } cases[] = {
        {"ORes", "1366x768  @50", true},  {"ORes", "Invalid Signal", false}, {"ORes", "4K", false},
        {"DVIOutputSync", "4", true},     {"DVIOutputSync", "5", false},     {"AnalogOutputSync", "5", true},
        {"AnalogOutputSync", "0", false}, {"OutputGamma", "0.5", true},      {"OutputGamma", "0", false},
        {"OutputGamma", "nan", false},    {"OutputGamma", "1e99", false},    {"TestPatternType", "99", true},
        {"TestPatternMode", "1", true},   {"RasterMode", "1", true},         {"SDI3GType", "1", true},
        {"SDI3GType", "3", false}, // a level of the 3G board, which this unit lacks
    };
    for (const auto& c : cases) {
        // Loading and saving again shows the outcome. A kept value must reappear with its text,
        // even the two spaces in the format name. A refused one must give the same document as an
        // untouched record, so it has no effect on other elements either.
        const std::string xml = XmlOf(OutputSettings(Document::Parse(Tag("OutputSettings", Tag(c.element, c.text)))));
        if (c.kept)
            EXPECT_THAT(xml, HasSubstr(Tag(c.element, c.text)));
        else
            EXPECT_EQ(xml, XmlOf(OutputSettings())) << c.element << " " << c.text;
    }
}

TEST_F(Records, AnInputAspectRatioNotAboveZeroLoadsAsTheDefault)
{
    // An older download may have stored one, and a picture of that shape has no width. The narrowest and the widest
    // shapes still have a pixel or a line.
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"1.85", true}, {"0.000488281", true}, {"1e-30", true}, {"1e30", true},
        {"0", false},   {"-1.25", false},      {"nan", false},  {"inf", false},
    };
    for (const auto& c : cases) {
        const Document stored = Document::Parse(Tag("InputSettings", Tag("AspectRatio", c.text) + Tag("Hue", "5")));
        InputSettings settings;
        const std::string printed = Printed([&] { EXPECT_EQ(settings.Load(stored), eSUCCESS); });
        // A bad ratio neither fails the load nor disturbs the element after it.
        EXPECT_EQ(settings.GetHue(), 5) << c.text;
        if (c.kept) {
            EXPECT_EQ(settings.GetAspectRatio(), std::stof(c.text));
        } else {
            EXPECT_EQ(settings.GetAspectRatio(), 1.33f) << c.text;
            // A text that does not read as a number falls back quietly.
            if (std::isfinite(std::stof(c.text))) {
                // This leaves 0 and -1.25, because std::stof reads nan and inf without an error.
                EXPECT_THAT(printed, HasSubstr("AspectRatio is out of range, using its default")) << c.text;
            }
        }
    }
}

TEST_F(Records, ANumberBeyondItsFieldLoadsAsTheDefault)
{
    // Cut to the width of its field, a crop or a pan of the file would turn into a small one, or one the other way.
    const struct {
        const char* element;
        const char* text;
        bool kept;
    } cases[] = {
        {"HCrop", "65535", true}, {"HCrop", "65636", false}, {"VCrop", "-5", false},        {"HPan", "-32768", true},
        {"HPan", "40000", false}, {"VPan", "-40000", false}, {"AutoAcqMode", "256", false},
    };
    // Cut to 16 bits, the crop of 65636 would become 100, and the pan of 40000 would become -25536
    // and point the other way. The largest crop, 65535, and the smallest pan, -32768, still fit.
    for (const auto& c : cases) {
        const Document stored = Document::Parse(Tag("InputSettings", Tag(c.element, c.text) + Tag("Hue", "5")));
        const std::string xml = XmlOf(InputSettings(stored));
        EXPECT_THAT(xml, HasSubstr(Tag("Hue", "5"))) << c.element << " " << c.text;
        // Of the elements listed, only AutoAcqMode starts with an A. Its default is 1, while crops
        // and pans fall back to 0.
        if (c.kept)
            EXPECT_THAT(xml, HasSubstr(Tag(c.element, c.text)));
        else
            EXPECT_THAT(xml, HasSubstr(Tag(c.element, c.element[0] == 'A' ? "1" : "0"))) << c.element << " " << c.text;
    }
}

TEST_F(Records, ADamagedPipFileCostsOnlyItself)
{
    PipSetting before;
    // The first field of the record is not set here, yet it is 1 once the file has been saved and
    // loaded.
    before.Config(10) = {.InputSource = 7, .HSize = 120.5f, .VSize = 30, .HPos = -12.25f, .VPos = 4};
    ASSERT_EQ(before.savePipSettingToXML(10), eSUCCESS);
    // Ends in the middle of a tag, so the document cannot be parsed at all. The next file parses
    // but holds two values out of range.
    PutFile(kXml + "pip/PipSettings2.xml", "<Saved>1</Saved><InputSou");
    PutFile(kXml + "pip/PipSettings3.xml",
            Tag("Saved", "1") + Tag("InputSource", "11") + Tag("HSize", "0") + Tag("VSize", "40"));

    PipSetting pips;
    // The failure of file 2 is reported only after the rest has been loaded, as files 3 and 10
    // show.
    EXPECT_EQ(pips.loadAllXMLPipSettings(), eERR_FAILED);
    EXPECT_FALSE(pips.IsPipCfgSaved(1));
    EXPECT_FALSE(pips.IsPipCfgSaved(2));
    EXPECT_TRUE(pips.IsPipCfgSaved(3));
    // The source 11 becomes 1 and the width 0 becomes 100, while the height of 40 stays. The two
    // positions are absent from the file and become 0.
    EXPECT_THAT(pips.Config(3), testing::FieldsAre(1, 1, 100, 40, 0, 0));
    EXPECT_THAT(pips.Config(10), testing::FieldsAre(1, 7, 120.5f, 30, -12.25f, 4));
}

TEST_F(Records, ADamagedLogoEntryCostsOnlyItself)
{
    const auto logo = [](const char* width) { return Tag("Saved", "1") + Tag("HSize", width) + Tag("VSize", "1080"); };
    // A width of 2048 is accepted, but 2049, 0 and abc discard the whole entry, so its good height
    // of 1080 gives way to 768 as well. An empty or absent width is milder: it takes 1024, and the
    // entry stays saved with its own height.
    const struct {
        std::string second;
        bool saved;
        int width;
        int height;
    } cases[] = {
        {Tag("Logo2", logo("2048")), true, 2048, 1080},
        {Tag("Logo2", Tag("Saved", "1")), true, 1024, 768},
        {Tag("Logo2", logo("")), true, 1024, 1080},
        {Tag("Logo2", logo("2049")), false, 1024, 768},
        {Tag("Logo2", logo("0")), false, 1024, 768},
        {Tag("Logo2", logo("abc")), false, 1024, 768},
        {"", false, 1024, 768},
    };
    // One object is loaded again for each case, so a size left over from the case before would
    // show in the next.
    LogoSetting logos;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        PutFile(kLogoFile, Tag("LogoSettings", Tag("Logo1", logo("1280")) + c.second + Tag("Logo3", logo("1920"))));
        logos.LoadLogoSettingsFromXML();
        ASSERT_EQ(logos.Save(), eSUCCESS);
        // The constructor reads the file just saved, so this object holds what a unit would have
        // after a restart.
        const LogoSetting restarted;
        EXPECT_EQ(restarted.GetLogoSave(2), c.saved);
        EXPECT_EQ(restarted.GetLogoHSize(2), c.width);
        EXPECT_EQ(restarted.GetLogoVSize(2), c.height);
        // An entry that follows the bad one is still read.
        EXPECT_TRUE(restarted.GetLogoSave(3));
        EXPECT_EQ(restarted.GetLogoHSize(3), 1920);
    }
}

TEST_F(Records, EveryProductSettingIsOptionalAndChecked)
{
    ProductSettings product;
    // The product file is optional, so its absence is not worth a message, unlike that of the
    // output file.
    EXPECT_EQ(Printed([&] { product = ProductSettings::Load(); }), "");
    EXPECT_EQ(product.updateServer, "");
    EXPECT_EQ(product.supportWeb, "support.example.com");

    const std::string path = kXml + "system/Product.xml";
    // Two values are usable, the server address and the hexadecimal code. The phone number, the
    // name of 24 letters and the negative daemon value are each refused and replaced by their own
    // default.
    PutFile(path, Tag("Product", Tag("UpdateServer", "127.0.0.1:8080") + Tag("SupportPhone", "555 0100") +
                                     Tag("SupportWeb", std::string(24, 'w')) + Tag("EdidProductCode", "0x1A2B") +
                                     Tag("SerialDaemon", "-9")));
    product = ProductSettings::Load();
    EXPECT_EQ(product.updateServer, "127.0.0.1:8080");
    EXPECT_EQ(product.edidProductCode, 0x1A2B);
    EXPECT_EQ(product.supportPhone, ProductSettings().supportPhone);
    EXPECT_EQ(product.supportWeb, ProductSettings().supportWeb);
    EXPECT_EQ(product.serialDaemon, ProductSettings().serialDaemon);

    DeleteFile(path);
    // Load begins with the built-in values each time, so the address read from the deleted file
    // does not linger.
    EXPECT_EQ(Printed([&] { product = ProductSettings::Load(); }), "");
    EXPECT_EQ(product.updateServer, "");
}
