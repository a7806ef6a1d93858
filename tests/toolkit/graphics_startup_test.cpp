// StartGraphics: the EGA rule, the three failure paths with their console text, and a quiet start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/builtin_images.h"
#include "toolkit/graphics_startup.h"

namespace {

enum class Damaged { Nothing, Driver, SmallFont, GothicFont };

// The built-in images are global spans that StartGraphics reads, so each test saves them and puts
// them back. The saved copies are of the spans, not of the image bytes.
class GraphicsStartupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    saved_ = {DriverImage, SmallFontImage, GothicFontImage};
  }
  // The order matches the list in SetUp. Restoring must happen before the fixture is destroyed, or
  // a global span would point into the freed damaged_ buffer.
  void TearDown() override {
    DriverImage = saved_[0];
    SmallFontImage = saved_[1];
    GothicFontImage = saved_[2];
    HeadlessTest::TearDown();
  }
  // Points one built-in image at a copy with one byte changed, which its check rejects.
  void Damage(Damaged which) {
    // The address of the global span is taken so that the assignment at the end redirects the
    // image StartGraphics will see.
    std::span<const uint8_t>* image = which == Damaged::Driver      ? &DriverImage
                                      : which == Damaged::SmallFont ? &SmallFontImage
                                      : which == Damaged::GothicFont ? &GothicFontImage
                                                                     : nullptr;
    if (image == nullptr) return;
    damaged_.assign(image->begin(), image->end());
    // XOR with a non-zero value is certain to change the byte. The span will point into this
    // vector, so a second call in the same test would disturb the first image.
    damaged_[damaged_.size() / 2] ^= 0x5A;
    *image = damaged_;
  }
  // Halt(0) runs only if StartGraphics returns, so 0 means it came back and 1 that it ended the
  // program itself. Without Halt, a good start would give -2.
  int Start() {
    return RunUntilScriptEnds([] {
      StartGraphics();
      Halt(0);
    });
  }

  std::vector<std::span<const uint8_t>> saved_;
  std::vector<uint8_t> damaged_;
};

enum class Screen { Fine, NoneHere, WillNotOpen };

// One row sets up the machine and lists what must be seen afterwards. An exit code of 0 also
// stands for a screen left open.
struct StartCase {
  const char* name;
  Damaged damaged;
  int16_t driver, mode;  // the adapter detected
  Screen screen;
  const char* output;
  int lines_read;
  int exit_code;
  const char* told;  // what the host told the user about the screen, "" for nothing
};

constexpr const char* NoDisplay = "no display (DISPLAY is not set)";

// The EGA rows open because their detected mode is replaced, while VGA with mode 0 keeps it and
// ends with 1. A bad driver waits for one line of input; a bad font does not.
const StartCase StartCases[] = {
    {"VgaStartsQuietly", Damaged::Nothing, VGA, VGAHi, Screen::Fine, "", 0, 0, ""},
    {"EgaOpensVgaHi", Damaged::Nothing, EGA, 1, Screen::Fine, "", 0, 0, ""},
    {"Ega64OpensVgaHi", Damaged::Nothing, EGA64, 0, Screen::Fine, "", 0, 0, ""},
    {"VgaKeepsItsOwnMode", Damaged::Nothing, VGA, 0, Screen::Fine, "", 0, 1, ""},
    {"NoDisplayDetected", Damaged::Nothing, VGA, VGAHi, Screen::NoneHere, "", 0, 1, NoDisplay},
    {"ScreenCannotOpen", Damaged::Nothing, VGA, VGAHi, Screen::WillNotOpen, "", 0, 1, NoDisplay},
    {"BadDriver", Damaged::Driver, VGA, VGAHi, Screen::Fine,
     "Error registering driver:Invalid display driver image\n", 1, 1, ""},
    {"BadDriverOnEga", Damaged::Driver, EGA, 1, Screen::Fine,
     "Error registering driver:Invalid display driver image\n", 1, 1, ""},
    {"BadDriverWithoutADisplay", Damaged::Driver, VGA, VGAHi, Screen::NoneHere,
     "Error registering driver:Invalid display driver image\n", 1, 1, NoDisplay},
    {"BadSmallFont", Damaged::SmallFont, VGA, VGAHi, Screen::Fine,
     "Error registering font: Invalid font image\n", 0, 1, ""},
    {"BadGothicFont", Damaged::GothicFont, VGA, VGAHi, Screen::Fine,
     "Error registering font: Invalid font image\n", 0, 1, ""},
};

// GraphicsStartupTest already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartGraphicsCases : public GraphicsStartupTest,
                           public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartGraphicsCases, WritesWaitsAndEndsAsTheTableSays) {
  const StartCase& c = GetParam();
  host.DetectAs(c.driver, c.mode);
  if (c.screen == Screen::NoneHere) host.NoScreen(NoDisplay);
  if (c.screen == Screen::WillNotOpen) host.FailOpen(NoDisplay);
  host.ConsoleInput("\n");
  Damage(c.damaged);
  EXPECT_EQ(Start(), c.exit_code);
  EXPECT_EQ(host.ConsoleOutput(), c.output);
  EXPECT_EQ(host.LinesRead(), c.lines_read);
  EXPECT_EQ(host.ScreenOpen(), c.exit_code == 0);
  const std::vector<std::string> told =
      *c.told == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.told};
  EXPECT_EQ(host.NoScreenReports(), told) << "told once, by the host";
}

INSTANTIATE_TEST_SUITE_P(Paths, StartGraphicsCases, ::testing::ValuesIn(StartCases), ByName);

TEST_F(GraphicsStartupTest, OpensWithTheStartUpDrawingState) {
  host.DetectAs(EGA, 1);
  StartGraphics();
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetFillColor(), 15);
  EXPECT_EQ(GetTextFont(), DefaultFont);
}

// The program's end is an exception caught in Start, so the machine can still be examined.
// Selecting a font then fails because the program ended before registering one.
TEST_F(GraphicsStartupTest, ADriverFailureRegistersNoFont) {
  Damage(Damaged::Driver);
  ASSERT_EQ(Start(), 1);
  SetTextStyle(SmallFont, HorizDir, 0);
  EXPECT_EQ(GraphResult(), GraphFontNotFound);
}

TEST_F(GraphicsStartupTest, ABadFirstFontStillRegistersTheSecond) {
  Damage(Damaged::SmallFont);
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(GraphResult(), GraphOk);  // the message took the error code
  // The error code was found clear just above, so the next result speaks for this call alone.
  SetTextStyle(GothicFont, HorizDir, 0);
  EXPECT_EQ(GraphResult(), GraphOk);
}

}  // namespace
