// The three images built into the program and their registration: the good ones register, a
// damaged one fails with its error code and message.
#include "toolkit/builtin_images.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen/graphics.h"
#include "platform/screen/image_format.h"
#include "support/headless_test.h"

namespace {

using Image = std::vector<uint8_t>;

Image Copy(std::span<const uint8_t> image) {
  return Image(image.begin(), image.end());
}

// Puts a fresh size and check on an edited image, so that only the other checks can catch it.
Image Resealed(Image image) {
  // The size goes into bytes 4 to 7, lowest byte first: 300 is stored as 2C 01 00 00. It must be
  // written before the CRC is taken, because the CRC covers everything but the last four bytes,
  // which hold it. The image needs at least 8 bytes.
  const auto size = static_cast<uint32_t>(image.size());
  for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  const uint32_t crc = Crc32(std::span(image).first(image.size() - 4));
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return image;
}

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

using BuiltinImages = HeadlessTest;

TEST_F(BuiltinImages, CarryTheirSignaturesAndBannersAndRegister) {
  EXPECT_EQ(Text(DriverImage.first(4)), "FBGD");
  EXPECT_NE(Text(DriverImage).find("BGI Device Driver (EGAVGA) 3.00 - Jul 15 1992"),
            std::string::npos);
  for (const auto image : {SmallFontImage, GothicFontImage}) {
    EXPECT_NE(Text(image).find("BGI Stroked Font V1.1 - Jun 5, 1989"), std::string::npos);
  }
  EXPECT_NE(Text(SmallFontImage).find("LITT"), std::string::npos);
  EXPECT_NE(Text(GothicFontImage).find("GOTH"), std::string::npos);
  // A good image returns the number of its driver or font, a bad one its error code.
  EXPECT_EQ(RegisterBGIdriver(DriverImage), VGA);
  EXPECT_EQ(RegisterBGIfont(SmallFontImage), SmallFont);
  EXPECT_EQ(RegisterBGIfont(GothicFontImage), GothicFont);
  EXPECT_EQ(GraphResult(), GraphOk);
}

TEST_F(BuiltinImages, HoldTheModeThePaletteAndTheGlyphsOfAscii) {
  const std::optional<DriverData> driver = DecodeDriverImage(DriverImage);
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->modes, (std::vector<DisplayMode>{{VGAHi, 640, 480, 16}}));
  EXPECT_EQ(driver->palette[6], 0xAA5500u);
  for (const auto image : {SmallFontImage, GothicFontImage}) {
    const std::optional<StrokeFontData> font = DecodeFontImage(image);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->first_code, ' ');
    // Space (32) to tilde (126) is 95 codes.
    EXPECT_EQ(font->glyphs.size(), 95u);
    EXPECT_EQ(font->height, 32);
    // Encoding reproduces the image byte for byte, size and check included, so the renamed font
    // below can be refused only for its name.
    EXPECT_EQ(EncodeFontImage(*font), Copy(image));
  }
}

TEST_F(BuiltinImages, ADamagedImageFailsRegistrationWithItsCodeAndMessage) {
  // Each edit takes its image by value and returns the result, so one edit never carries over into
  // the next.
  struct Damage {
    const char* name;
    std::function<Image(Image)> apply;
  };
  const Damage damages[] = {
      {"wrong signature",
       [](Image i) {
         i[0] = 'X';
         return i;
       }},
      {"a flipped byte",
       [](Image i) {
         // The length and signature stay right here; the stored CRC no longer matches the bytes.
         i[i.size() / 2] ^= 0x01;
         return i;
       }},
      {"a flipped byte in the check",
       [](Image i) {
         i.back() ^= 0x80;
         return i;
       }},
      {"truncated",
       [](Image i) {
         i.pop_back();
         return i;
       }},
      {"only a header",
       [](Image i) {
         // Too short to hold a body, and the stored size no longer matches.
         i.resize(9);
         return i;
       }},
      {"empty", [](Image) { return Image{}; }},
      {"another banner, resealed",
       [](Image i) {
         // With a fresh size and CRC, the changed banner byte is all that is left to object to.
         i[12] = 'X';
         return Resealed(i);
       }},
      {"a body cut short, resealed",
       [](Image i) {
         // Size and CRC agree with the shortened image, so the decoder has to notice that the
         // content ends early.
         i.resize(i.size() - 10);
         return Resealed(i);
       }},
  };
  // Pairs an image with its registering function, so that drivers and fonts go through the same
  // damages.
  struct Kind {
    std::span<const uint8_t> image;
    std::function<int16_t(std::span<const uint8_t>)> registers;
    int16_t code;
    const char* message;
  };
  const Kind kinds[] = {
      {DriverImage, RegisterBGIdriver, GraphBadDriverImage, "Invalid display driver image"},
      {SmallFontImage, RegisterBGIfont, GraphBadFontImage, "Invalid font image"},
      {GothicFontImage, RegisterBGIfont, GraphBadFontImage, "Invalid font image"},
  };
  for (const Kind& kind : kinds) {
    for (const Damage& damage : damages) {
      const Image bad = damage.apply(Copy(kind.image));
      EXPECT_EQ(kind.registers(bad), kind.code) << damage.name;
      // The call's return value and the recorded result must agree, and the message is looked up
      // from the recorded one.
      const int16_t code = GraphResult();
      EXPECT_EQ(code, kind.code) << damage.name;
      EXPECT_EQ(GraphErrorMsg(code), kind.message);
    }
  }
}

TEST_F(BuiltinImages, AFontOtherThanTheTwoKnownOnesIsRefused) {
  std::optional<StrokeFontData> font = DecodeFontImage(SmallFontImage);
  ASSERT_TRUE(font);
  // The name is the only change, and EncodeFontImage writes a matching size and check for it.
  font->name = "BOLD";
  EXPECT_EQ(RegisterBGIfont(EncodeFontImage(*font)), GraphBadFontImage);
  EXPECT_EQ(GraphResult(), GraphBadFontImage);
}

TEST_F(BuiltinImages, AFailedRegistrationLeavesTheScreenUnopenable) {
  Image bad = Copy(DriverImage);
  bad[0] = 0;
  EXPECT_LT(RegisterBGIdriver(bad), 0);
  int16_t driver = VGA, mode = VGAHi;
  // The result is now InitGraph's own error, not the bad image code of the registration before it.
  InitGraph(driver, mode, " ");
  EXPECT_EQ(GraphResult(), GraphDriverNotFound);
  EXPECT_EQ(GraphErrorMsg(GraphDriverNotFound), "Display driver not registered");
  EXPECT_FALSE(host.ScreenOpen());
}

}  // namespace
