// Random runs of the PIP commands, TAKE, OUTMODE and ORES. After every step, the preview output marks only what the
// next PIP take brings, and each window's picture lies where its queries say that the window is.

#include "common/SysErrors.h"
#include "support/Random.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>

namespace {

constexpr int kOutlineColor[] = {0x120C, 0x121C};
constexpr int kLabelsShown = 0x1246;
constexpr int kPipColor[] = {6, 2};
constexpr int kLogoFrame[] = {3, 1};

/// The picture may be a pixel or two off the window that the percentages give.
constexpr int kRounding = 2;

constexpr const char* kSources[] = {"1", "5", "6", "10"};
constexpr const char* kFormats[] = {"1920x1080p @60", "1280x720p @60", "1024x768 @60"};

struct Rect {
    int width;
    int height;
    int left;
    int top;
};

/// A window as its queries report it, in pixels of the program output.
struct Window {
    bool on;
    bool changePended;
    Rect rect;
};

class PipSequence : public UnitTest<502> {
protected:
    void SetUp() override
    {
        Config().bench = {"plug 5 dvi 1280x720p @60", "plug 6 dvi 1920x1080p @60", "plug 1 rgb 1024x768 @60"};
        PowerOn();
        Ok("ORES -o 1 -f \"1920x1080p @60\"");
        PutOnAir(*this, 5);
        for (const char* line : {"ISEL -i 6", "LOGOSAVE -l 1", "LOGOSEL -l 1", "PIPUNIT -m 1", "OUTMODE -m 2"})
            Ok(line);
    }

    int Query(const std::string& line, const std::string& option) { return std::stoi(Field(Ok(line), option)); }

    static std::string PipOption(int pip) { return " -p " + std::to_string(pip); }

    /// Values that keep the window on the picture, so that no edge cuts it.
    std::string Dimension(Random& random, int pip)
    {
        const std::string p = PipOption(pip);
        const bool horizontal = random.OneIn(2);
        const char* sizeCommand = horizontal ? "PIPHSIZE" : "PIPVSIZE";
        const char* offsetCommand = horizontal ? "PIPHPOS" : "PIPVPOS";
        const std::string sizeLetter = horizontal ? "-w" : "-h";
        const std::string reply = Ok(sizeCommand + p + " -?");
        const int size = std::stoi(Field(reply, sizeLetter));
        const int total = std::stoi(Field(reply, "--max"));
        const int offset = Query(offsetCommand + p + " -?", "-o");

        if (random.OneIn(2)) {
            const int largest = std::max(total / 4, total - 2 * std::abs(offset));
            return StringPrintf("%s%s %s %d", sizeCommand, p.c_str(), sizeLetter.c_str(),
                                random.Between(total / 4, largest));
        }
        // Outside PIP mode a window keeps its pixels when the program output changes its format.
        const int reach = std::max(0, total - size) / 2;
        return StringPrintf("%s%s -o %d", offsetCommand, p.c_str(), random.Between(-reach, reach));
    }

    std::string Step(Random& random)
    {
        const int pip = random.Between(1, 2);
        const std::string p = PipOption(pip);
        switch (random.Below(12)) {
        case 0:
        case 1:
            return "TAKE";
        case 2:
            return "OUTMODE -m " + std::string(random.OneIn(2) ? "2" : random.OneIn(2) ? "1" : "3");
        case 3:
            return StringPrintf("ORES -o %d -f \"%s\"", random.OneIn(2) ? 1 : 3, random.Pick(kFormats));
        case 4:
        case 5:
            return StringPrintf("PIPISEL -p %d -i %s", random.Between(0, 2), random.Pick(kSources));
        case 6:
        case 7:
            return Dimension(random, pip);
        case 8:
            return (random.OneIn(2) ? "PIPFULL" : "PIPRST") + p;
        case 9:
            return "PENDPIP" + p + " -m " + std::to_string(random.Between(0, 1));
        case 10:
            return StringPrintf("PIPSAV%s -f %d", p.c_str(), random.Between(1, 2));
        default:
            return StringPrintf("PIPREC%s -f %d", p.c_str(), random.Between(1, 2));
        }
    }

    /// Whether the window is on, and its pended change, have a meaning in PIP mode only.
    Window Read(int pip, bool pipMode)
    {
        const std::string p = PipOption(pip);
        const int width = Query("PIPHSIZE" + p + " -?", "-w");
        const int height = Query("PIPVSIZE" + p + " -?", "-h");
        const int outputWidth = Query("PIPHSIZE" + p + " -?", "--max");
        const int outputHeight = Query("PIPVSIZE" + p + " -?", "--max");
        return {.on = pipMode && Ok("PIPSTAT" + p + " -?").find("-m1") != std::string::npos,
                .changePended = pipMode && Ok("PENDPIP" + p + " -?").find("-m1") != std::string::npos,
                .rect = {.width = width,
                         .height = height,
                         .left = Query("PIPHPOS" + p + " -?", "-o") + (outputWidth - width) / 2,
                         .top = Query("PIPVPOS" + p + " -?", "-o") + (outputHeight - height) / 2}};
    }

    /// The outline colours and the labels' enable bits.
    std::vector<int> Marks()
    {
        return {ReadRegister(*this, kOutlineColor[0]), ReadRegister(*this, kOutlineColor[1]),
                ReadRegister(*this, kLabelsShown)};
    }

    void CheckMarks(bool pipMode, const Window (&windows)[2])
    {
        if (!pipMode) {
            EXPECT_THAT(Marks(), testing::ElementsAre(0, 0, 0)) << "outside PIP mode";
            return;
        }
        if (Ok("PIPISEL -p 1 -?").find("-i10 ") != std::string::npos) {
            EXPECT_THAT(Marks(), testing::ElementsAre(kLogoFrame[0], kLogoFrame[1], 0)) << "the logo is pended";
            return;
        }
        std::vector<int> expected = {0, 0, 0};
        for (int pip = 0; pip < 2; ++pip) {
            if (windows[pip].on != windows[pip].changePended) {
                expected[pip] = kPipColor[pip];
                expected[2] |= 1 << pip;
            }
        }
        EXPECT_EQ(Marks(), expected) << "the outlines of the windows";
    }

    void CheckPictures(const Window (&windows)[2])
    {
        static const std::regex kLayer(R"(layer (\d) (.+) (\w+) (up|down) (\d+)x(\d+) at (-?\d+),(-?\d+))");
        std::vector<std::string> layers = Bench("output program");
        layers.erase(layers.begin());
        const Rect output{.width = Query("PIPHSIZE -p 1 -?", "--max"), .height = Query("PIPVSIZE -p 1 -?", "--max")};
        for (const std::string& line : layers) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, kLayer)) << line;
            const Rect picture{std::stoi(match[5]), std::stoi(match[6]), std::stoi(match[7]), std::stoi(match[8])};
            // The logo fills the program output in place of both windows.
            if (line.find(" logo ") != std::string::npos) {
                EXPECT_TRUE(picture.width == output.width && picture.height == output.height && picture.left == 0 &&
                            picture.top == 0)
                    << line << " on an output of " << output.width << "x" << output.height;
                continue;
            }
            const Window& window = windows[std::stoi(match[1])];
            if (match[4] != "up" || !window.on)
                continue;
            const Rect& rect = window.rect;
            const auto near = [](int a, int b) { return std::abs(a - b) <= kRounding; };
            // A picture of another shape has bars on two sides of it, and is centred.
            EXPECT_TRUE((near(picture.width, rect.width) || near(picture.height, rect.height)) &&
                        picture.width <= rect.width + kRounding && picture.height <= rect.height + kRounding &&
                        near(2 * picture.left + picture.width, 2 * rect.left + rect.width) &&
                        near(2 * picture.top + picture.height, 2 * rect.top + rect.height))
                << line << " in a window of " << rect.width << "x" << rect.height << " at " << rect.left << ","
                << rect.top;
        }
    }
};

TEST_F(PipSequence, MarksAndPicturesFollowTheWindows)
{
    constexpr int kSteps = 300;
    Random random;
    std::vector<std::string> steps;
    for (int count = 0; count < kSteps && !HasFailure(); ++count) {
        steps.push_back(Step(random));
        // PENDPIP belongs to PIP mode.
        const int status = Status(steps.back());
        EXPECT_TRUE(status == eSUCCESS || status == eERR_NOT_APPLICABLE) << steps.back() << " answered " << status;

        const bool pipMode = Field(Ok("OUTMODE -?"), "-m") == "2";
        const Window windows[2] = {Read(1, pipMode), Read(2, pipMode)};
        CheckMarks(pipMode, windows);
        // In the other modes each picture fills its output.
        if (pipMode)
            CheckPictures(windows);
    }
    if (HasFailure())
        ADD_FAILURE() << "after:\n" << StepsOfTheRun(steps);
}

} // namespace
