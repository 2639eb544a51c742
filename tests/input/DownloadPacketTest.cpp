/*
 * Checks how DecodeDownloadPacket turns a received packet into input settings and a video format,
 * or into an error status. Each case starts from a ready-made packet, the default one or that of
 * Ntsc(), and changes a few fields by chained calls. Decode stores the result in m_config, and the
 * tests look at it through Settings() and Format() only after asserting success.
 */
#include "input/DownloadPacket.h"

#include "common/SysErrors.h"
#include "support/BoardTest.h"
#include "support/ConfigPacket.h"

#include <cmath>
#include <vector>

namespace {

using P = ConfigPacket;

/// A composite source that shows the whole of the standard raster.
P Ntsc()
{
    P packet;
    packet.Byte(P::Source, 5).Text(P::Name, "NTSC (480i)").Byte(P::Scan, 'I').Float(P::Rate, 59.94F);
    // The second value of an axis is its active size, the third its front porch and the fourth its
    // total. Tests that shift or shrink the picture change these numbers against 720 of 858 pixels
    // and 487 of 525 lines.
    return packet.Axis(P::Horizontal, 64, 720, 16, 858).Axis(P::Vertical, 3, 487, 15, 525);
}

class Download : public BoardTest {
protected:
    // A smaller received cuts the packet off at its end. It must not exceed the packet's own size,
    // since it is added to an iterator.
    int Decode(const P& packet, size_t received = kDownloadPacketSize)
    {
        // Exactly as long as what came, so that a sanitizer sees any read beyond it.
        const std::vector<uint8_t> bytes(packet.Bytes().begin(), packet.Bytes().begin() + received);
        // Cleared so that no value of an earlier call in the same test can pass for a result of
        // this one.
        m_config = {};
        return DecodeDownloadPacket(bytes, m_config);
    }

    tag_sInputSettings Settings() const { return m_config.settings.Retrieve(); }
    // Refers into m_config, so the next Decode changes what a kept reference shows.
    const VideoFormat& Format() const { return m_config.format; }

private:
    DownloadedConfig m_config;
};

TEST_F(Download, TakesTheRecordsTimingAsAWhole)
{
    ASSERT_EQ(Decode(P().Axis(P::Horizontal, 136, 1024, 24, 1328).Float(P::Rate, 70)), eSUCCESS);
    EXPECT_STREQ(Format().FormatGetName(), "1024x768 @60");
    EXPECT_EQ(Format().FormatGetHorTotalPixels(), 1328);
    EXPECT_EQ(Format().FormatGetHorFrPorchPixels(), 24);
    // The name still says 60 Hz, but the line rate follows the record: 806 lines at 70 Hz give
    // 56420 lines a second.
    EXPECT_NEAR(Format().FormatGetHorFreq(), 806 * 70, 1);
    // The two aspect ratios come from separate fields of the record, hence the different values.
    EXPECT_EQ(Format().FormatGetAspectRatio(), 1.5F);
    EXPECT_EQ(Settings().AspectRatio, 1.25F);
    EXPECT_EQ(Settings().AutoAcqMode, 0);
}

TEST_F(Download, TakesEveryShapeThatAWindowCanShow)
{
    // A power of two, like 2048 below, is exact in a float, so the comparisons for equality hold.
    constexpr float kNarrowest = 1.0F / 2048;
    ASSERT_EQ(Decode(P().Float(P::InputAspect, kNarrowest).Float(P::FormatAspect, kNarrowest)), eSUCCESS);
    EXPECT_EQ(Settings().AspectRatio, kNarrowest);
    EXPECT_EQ(Format().FormatGetAspectRatio(), kNarrowest);
    ASSERT_EQ(Decode(P().Float(P::InputAspect, 2048)), eSUCCESS);
    EXPECT_EQ(Settings().AspectRatio, 2048);

    // With the standard timing the record's format aspect ratio is not used, so it cannot be refused either.
    ASSERT_EQ(Decode(Ntsc().Float(P::FormatAspect, 0)), eSUCCESS);
    // The ratio is that of the standard, not the record's 0.
    EXPECT_GT(Format().FormatGetAspectRatio(), 1);
}

TEST_F(Download, TheSourceChoosesTheSignalType)
{
    // The source number alone does not settle the type. Source 2 gives RGB with the default packet
    // but YPbPr with the NTSC one, and source 5 gives RGB with the default packet. With NTSC,
    // source 5 is split further by the subtype: 1 makes it YC and 9 YPbPr.
    const std::pair<P, eInputTypes> cases[] = {
        {P().Byte(P::Source, 1), eInputTypes::RGB},      {P().Byte(P::Source, 2), eInputTypes::RGB},
        {Ntsc().Byte(P::Source, 2), eInputTypes::YPbPr}, {Ntsc().Byte(P::Source, 3), eInputTypes::SDI},
        {P().Byte(P::Source, 4), eInputTypes::SDI},      {Ntsc(), eInputTypes::CVBS},
        {Ntsc().Byte(P::SubType, 1), eInputTypes::YC},   {Ntsc().Byte(P::SubType, 9), eInputTypes::YPbPr},
        {P().Byte(P::Source, 5), eInputTypes::RGB},      {P().Byte(P::Source, 7), eInputTypes::RGB},
        {P().Byte(P::Source, 200), eInputTypes::DVI},    {P().Byte(P::Source, 6), eInputTypes::DVI},
    };
    for (const auto& [packet, type] : cases) {
        ASSERT_EQ(Decode(packet), eSUCCESS);
        // Converted to int because a byte would be printed as a character.
        EXPECT_EQ(Settings().Type, type) << "source " << int{packet.Bytes()[11]};
    }
    // Looks at the last case alone, source 6, whose result is still in m_config.
    EXPECT_EQ(Settings().EDIDType, tag_eEdidInputType::Digital);
}

TEST_F(Download, TheSourceChoosesTheColorBlock)
{
    // Both color blocks are filled with different values, for example brightness 200 and 90, so
    // that each result shows which block was read.
    P packet = Ntsc();
    // The offsets added to a channel field count bytes: 4 reaches the green float and 8 the blue
    // one.
    packet.Float(P::Brightness, 200).Float(P::Saturation, 80.9F).Float(P::ChannelContrast + 4, 3);
    packet.Float(P::ChannelBrightness + 8, -4).Float(P::DecoderBrightness, 90).Float(P::DecoderHue, -7.9F);

    ASSERT_EQ(Decode(packet.Byte(P::ColorSpace, 7)), eSUCCESS);
    EXPECT_EQ(Settings().Brightness, 90);
    // Fractions are cut towards zero: -7.9 becomes -7, and 80.9 below becomes 80.
    EXPECT_EQ(Settings().Hue, -7);
    EXPECT_EQ(Settings().ContrastGreen, 0);
    EXPECT_EQ(Settings().ColorSpace, eColorSpace::YCbCr);

    // The packet keeps its earlier changes; source 3 now selects the other block. The NAN stands
    // in the decoder's block, which is not read here and so causes no refusal.
    ASSERT_EQ(Decode(packet.Byte(P::Source, 3).Float(P::DecoderContrast, NAN)), eSUCCESS);
    EXPECT_EQ(Settings().Brightness, 200);
    EXPECT_EQ(Settings().Saturation, 80);
    EXPECT_EQ(Settings().Hue, 0);
    EXPECT_EQ(Settings().ContrastGreen, 3);
    EXPECT_EQ(Settings().BrightnessBlue, -4);
}

TEST_F(Download, APartOfAStandardRasterBecomesCropAndPan)
{
    // Five pixels off the right edge, and seven lines off the top.
    ASSERT_EQ(Decode(Ntsc().Axis(P::Horizontal, 64, 715, 21, 858).Axis(P::Vertical, 3, 480, 15, 525)), eSUCCESS);
    EXPECT_EQ(Format().FormatGetHorActivePixels(), 720);
    // The width fell from 720 to 715 while the front porch grew from 16 to 21, so the five pixels
    // are missing on the right. Vertically 487 became 480 with the front porch still at 15, which
    // puts the loss of seven at the top. Each pan is about half its crop.
    EXPECT_EQ(Settings().HCrop, 5);
    EXPECT_EQ(Settings().HPan, -2);
    EXPECT_EQ(Settings().VCrop, 7);
    EXPECT_EQ(Settings().VPan, -4);

    // A picture wider than the standard's 720 pixels gives no negative crop.
    ASSERT_EQ(Decode(Ntsc().Axis(P::Horizontal, 64, 730, 2, 858)), eSUCCESS);
    EXPECT_EQ(Settings().HCrop, 0);
    EXPECT_EQ(Settings().HPan, 0);
}

TEST_F(Download, AnUnknownNameIsLookedUpBySizeAndRate)
{
    // In the second case the rate of 66 is passed over in favour of the second rate, 70.069, which
    // leads to the 70 Hz format.
    const std::pair<P, const char*> cases[] = {
        {P().Text(P::Name, "Projector").Float(P::Rate, 70.069F), "1024x768 @70"},
        {P().Text(P::Name, "Invalid Signal").Float(P::Rate, 66).Float(P::SecondRate, 70.069F), "1024x768 @70"},
        {P().Text(P::Name, std::string(23, 'x')).Float(P::Rate, 66), "1024x768 @60"},
        {Ntsc().Text(P::Name, "Camera"), "NTSC (480i)"},
    };
    for (const auto& [packet, name] : cases) {
        ASSERT_EQ(Decode(packet), eSUCCESS) << name;
        EXPECT_STREQ(Format().FormatGetName(), name);
    }
}

TEST_F(Download, RefusesWhatCannotBeStoredOrShown)
{
    // A record has 175 bytes, so 174 and 176 miss it by one. 0xFFFFFFF9 plus 7 is 0 in 32 bits, so
    // a sum with the header's size could look small. 3e9 exceeds the largest 32-bit int,
    // 2147483647, and 40000 does not fit a signed 16-bit number. The short line has 136 + 1024 +
    // 24 = 1184 pixels to place in a total of 1100.
    const std::tuple<const char*, P, int> cases[] = {
        {"no payload", P().Length(0), eERR_INVALID_RESPONSE},
        {"less than a record", P().Length(174), eERR_INVALID_RESPONSE},
        {"more than came", P().Length(176), eERR_INVALID_RESPONSE},
        {"a length that wraps", P().Length(0xFFFFFFF9), eERR_INVALID_RESPONSE},
        {"other data", P().DataType(5), eERR_INVALID_RESPONSE},
        {"an older record", P().Byte(P::Version, 2), eERR_NOT_APPLICABLE},
        {"no raster to crop", Ntsc().Text(P::Name, "Camera").Float(P::Rate, 50), eERR_NOT_FOUND},
        {"brightness", P().Float(P::Brightness, NAN), eERR_OUT_OF_RANGE},
        {"aspect ratio", P().Float(P::InputAspect, INFINITY), eERR_OUT_OF_RANGE},
        {"no input aspect ratio", P().Float(P::InputAspect, 0), eERR_OUT_OF_RANGE},
        {"a negative input aspect ratio", P().Float(P::InputAspect, -1.25F), eERR_OUT_OF_RANGE},
        {"a picture too flat to show", P().Float(P::InputAspect, 1e30F), eERR_OUT_OF_RANGE},
        {"a picture too narrow to show", P().Float(P::InputAspect, 1e-30F), eERR_OUT_OF_RANGE},
        {"no format aspect ratio", P().Float(P::FormatAspect, 0), eERR_OUT_OF_RANGE},
        {"a format too narrow to show", P().Float(P::FormatAspect, 1e-30F), eERR_OUT_OF_RANGE},
        {"rate", P().Text(P::Name, "?").Float(P::Rate, NAN), eERR_OUT_OF_RANGE},
        {"saturation", P().Float(P::Saturation, 3e9F), eERR_OUT_OF_RANGE},
        {"hue", Ntsc().Float(P::DecoderHue, -3e9F), eERR_OUT_OF_RANGE},
        {"no width", Ntsc().Axis(P::Horizontal, 64, 0, 16, 858), eERR_OUT_OF_RANGE},
        {"a height that wraps", Ntsc().Axis(P::Vertical, 3, 40000, 15, 525), eERR_OUT_OF_RANGE},
        {"a huge rate", P().Float(P::Rate, 1e30F), eERR_VIDFMT_VFREQ_CALC},
        {"a line too short", P().Axis(P::Horizontal, 136, 1024, 24, 1100), eERR_VIDFMT_INITIAL_H_VALUES},
        {"scan type", P().Byte(P::Scan, 'X'), eERR_VIDFMT_INTERLACED},
    };
    for (const auto& [what, packet, status] : cases)
        EXPECT_EQ(Decode(packet), status) << what;

    // Tries every shorter length, down to nothing at all; each must be refused without reading
    // past the bytes that came.
    for (size_t received = 0; received < kDownloadPacketSize; ++received)
        EXPECT_EQ(Decode(P(), received), eERR_INVALID_RESPONSE) << received;
}

} // namespace
