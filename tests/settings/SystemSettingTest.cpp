/*
 * Checks how the system settings are loaded from their file, corrected, saved and reset. A helper
 * in the fixture writes a text, constructs the settings from it and returns what they save; the
 * tests compare that with the factory file or with the result for another text. Derived fixtures
 * pick the model, because a smaller model keeps the default where a value needs hardware it lacks.
 * The last test watches the settings object of the running system instead of a local one.
 */
#include "settings/SystemSetting.h"
#include "support/BoardTest.h"
#include "support/Printed.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

const std::string kFile = "/var/mxr/xml/system/SystemSettings.xml";
const std::string kDefaultFile = "/var/mxr/xml/system/default/SystemSettings.xml";

class SystemSettings : public BoardTest {
protected:
    using BoardTest::BoardTest;

    /// What a unit that starts with this file would save.
    std::string Resaved(const std::string& content)
    {
        PutFile(kFile, content);
        SystemSetting settings;
        // Loading must not write, even if the content is unusable; the file changes only at the
        // Save below.
        EXPECT_EQ(FileText(kFile), content);
        EXPECT_EQ(settings.Save(), eSUCCESS);
        return FileText(kFile);
    }
};

class SystemSettingsWithoutPreview : public SystemSettings {
protected:
    SystemSettingsWithoutPreview() : SystemSettings(sim::Model::Mxr501) {}
};

/// Values that a 502 saves, and which name an input or the preview board that a smaller model lacks.
struct LargeUnitValue {
    const char* element;
    const char* text;
    bool needsInputs7And8; ///< else it needs the preview board
};

// A new entry needs a text that differs from the factory value, or the test could not tell a
// refused value from a loaded one.
constexpr LargeUnitValue kLargeUnitValues[] = {
    {"ProgramInput", "7", true},     {"PreviewInput", "8", true},   {"HDCPMode8", "1", true},
    {"CblEq7", "3", true},           {"PreviewSource", "1", false}, {"BackgroundPvw", "4", false},
    {"HDCPOutputMode3", "1", false},
};

class ModelSettings : public SystemSettings, public testing::WithParamInterface<sim::Model> {
protected:
    ModelSettings() : SystemSettings(GetParam()) {}
};

} // namespace

TEST_F(SystemSettings, AnUnusableFileGivesTheFactoryValues)
{
    // Nothing, a missing closing tag and a wrong outer element each discard the file as a whole,
    // so the UnitID of 3 is not picked up although it can be read.
    for (const char* content : {"", "<SystemSettings><UnitID>3</UnitID>", "<Other><UnitID>3</UnitID></Other>"})
        EXPECT_EQ(Resaved(content), FileText(kDefaultFile)) << content;
}

TEST_F(SystemSettings, SavedValuesComeBackUntilAFactoryReset)
{
    SystemSetting before;
    before.SetGateway("10.0.0.254");
    before.SetTransitionTime(2.5f);
    before.SetProgramInput(kLogoInput);
    before.SetPvwBackground(eBackground::Custom);
    before.SetInputMapNum(9, 64);
    before.SetHDCPOutputMode(kPreviewOutput, true);
    before.SetCblEq(8, 0);
    before.SetOutputDisplayMode(eOutMode::Matrix);
    before.SetPipHSizePercent(2, 133.25f);
    before.SetPipVPosPercent(1, -50);
    before.SetCalibrationMode(true);
    ASSERT_EQ(before.Save(), eSUCCESS);
    // Changed after the save, so the file does not have it and the second object reports 25.
    before.SetOrvaneUnitID(7);

    SystemSetting after;
    EXPECT_EQ(after.GetGateway(), "10.0.0.254");
    EXPECT_EQ(after.GetTransitionTime(), 2.5f);
    EXPECT_EQ(after.GetProgramInput(), kLogoInput);
    EXPECT_EQ(after.GetPvwBackground(), eBackground::Custom);
    EXPECT_EQ(after.GetInputMapNum(9), 64);
    EXPECT_TRUE(after.GetHDCPOutputMode(kPreviewOutput));
    EXPECT_EQ(after.GetCblEq(8), 0);
    EXPECT_EQ(after.GetOutputDisplayMode(), eOutMode::Matrix);
    EXPECT_EQ(after.GetPipHSizePercent(2), 133.25f);
    EXPECT_EQ(after.GetPipVPosPercent(1), -50);
    // Calibration was on at the time of the save, but a new start always finds it off.
    EXPECT_FALSE(after.GetCalibrationMode());
    EXPECT_EQ(after.GetOrvaneUnitID(), 25);

    const std::string saved = FileText(kFile);
    BlockSavesOf(kFile);
    // This object now has a unit ID of 7 that the file lacks, so a write that got through in spite
    // of the failure would show in the comparison below.
    EXPECT_EQ(before.Save(), eERR_FAILED);
    EXPECT_EQ(FileText(kFile), saved);
    AllowSavesOf(kFile);
    // The reset replaces the file too, not just the values in memory.
    EXPECT_EQ(after.FactoryReset(), eSUCCESS);
    EXPECT_EQ(FileText(kFile), FileText(kDefaultFile));
}

TEST_F(SystemSettings, ABadValueCostsOnlyItself)
{
    const std::pair<const char*, const char*> bad[] = {
        {"IPAddress", "10.0.0"}, {"GateWay", "1.2.3.4; reboot"}, {"TransitionTime", "nan"}, {"ProgramInput", "0"},
        {"ProgramInput", "257"}, {"PreviewInput", "abc"},        {"DHCPMode", "2"},         {"SelectedLogo", "9"},
        {"InputMap3", "65"},     {"PreviewSource", ""},          {"OutMode", "4"},          {"Pip1CfgFile", "11"},
        {"Pip1HSizePct", "0"},   {"Pip1HPosPct", "1e99"},
    };
    // A switch stored as 256 counts as on and is saved as 1; cut to a byte it would have become 0.
    const std::string good = Tag("AutoTakeMode", "256") + Tag("Pip2VPosPct", "12.5");
    const std::string expected = Resaved(Tag("SystemSettings", good));
    EXPECT_THAT(expected, HasSubstr(Tag("AutoTakeMode", "1")));
    EXPECT_THAT(expected, HasSubstr(Tag("Pip2VPosPct", "12.5")));
    // The bad element stands before the good ones, and the outcome must equal that of a file
    // without it. So the bad value turns into its default, and the values after it still load.
    for (const auto& [element, text] : bad)
        EXPECT_EQ(Resaved(Tag("SystemSettings", Tag(element, text) + good)), expected) << element << " " << text;
}

TEST_F(SystemSettingsWithoutPreview, WhatNeedsThePreviewBoardIsNotLoaded)
{
    // Both stored choices involve the preview board, so this model falls back to adjusting the
    // program output and to full screen.
    PutFile(kFile, Tag("SystemSettings", Tag("AdjustSelect", "0") + Tag("OutMode", "3")));
    const SystemSetting settings;
    EXPECT_EQ(settings.GetAdjustSelect(), eAdjustSelect::Program);
    EXPECT_TRUE(settings.IsFullScreenMode());
}

// The number of the model names each run, as GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(, ModelSettings, testing::Values(sim::Model::Mxr301, sim::Model::Mxr501, sim::Model::Mxr502),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST_P(ModelSettings, WhatTheModelLacksKeepsItsDefault)
{
    const std::string factory = Resaved(Tag("SystemSettings", ""));
    for (const auto& [element, text, needsInputs7And8] : kLargeUnitValues) {
        // The 501 and 502 have inputs 7 and 8, and only the 502 has the preview board. So
        // ProgramInput 7 loads on two of the models and PreviewSource 1 on one.
        const bool loads = needsInputs7And8 ? GetParam() != sim::Model::Mxr301 : GetParam() == sim::Model::Mxr502;
        const std::string saved = Resaved(Tag("SystemSettings", Tag(element, text)));
        if (loads) {
            EXPECT_THAT(saved, HasSubstr(Tag(element, text))) << element;
        } else {
            // The whole file is compared, so a refused value must not alter another element
            // either.
            EXPECT_EQ(saved, factory) << element;
        }
    }
}

TEST_F(SystemSettings, TheDumpNamesTheMembers)
{
    SystemSetting settings;
    // The checks include the padding between name and value, the order of the members and the
    // number of decimals, so renaming or moving a member changes the expected text.
    const std::string dump = Printed([&] { settings.Print(); });
    EXPECT_THAT(dump, StartsWith("m_PreviewInput        (1)\nm_ProgramInput        (1)\n"));
    EXPECT_THAT(dump, HasSubstr("m_HandShaking         (0)\nm_Background          (1)\n"));
    EXPECT_THAT(dump, HasSubstr("m_TransitionTime      (1.000000)\n"));
    EXPECT_THAT(dump, HasSubstr("m_PipHSizePercent[1] (100.00)\n"));
}

TEST_F(SystemSettings, TheUpgradeListFollowsTheStick)
{
    // Only the two archives in the MXR folder count, whether their names are in capitals or not.
    // The text file and the archive beside the folder must stay out of the list.
    for (const char* name : {"MXR/MXRnew.tar.gz", "MXR/mxrold.tar.gz", "MXR/notes.txt", "MXRastray.tar.gz"})
        PutFile(std::string("/stick/") + name, "package");
    const SystemSetting* settings = GetSystemSettings();

    Bench("usb " + HostPath("/stick"));
    // The list changes some time after the stick does, so both directions are waited for instead
    // of read at once.
    ASSERT_TRUE(Eventually([&] { return !settings->GetAvailableUpgrades().empty(); }));
    EXPECT_THAT(settings->GetAvailableUpgrades(),
                testing::ElementsAre("/mnt/usb0/MXR/MXRnew.tar.gz", "/mnt/usb0/MXR/mxrold.tar.gz"));
    Bench("usb none");
    EXPECT_TRUE(Eventually([&] { return settings->GetAvailableUpgrades().empty(); }));
}
