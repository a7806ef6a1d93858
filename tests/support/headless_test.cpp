#include "support/headless_test.h"

#include "toolkit/builtin_images.h"

void HeadlessTest::SetUp() {
  PowerOn();
  SetHost(&host);
}

void HeadlessTest::TearDown() {
  SetHost(nullptr);
}

void HeadlessTest::OpenScreen() {
  ASSERT_GE(RegisterBGIdriver(DriverImage), 0);
  ASSERT_GE(RegisterBGIfont(SmallFontImage), 0);
  ASSERT_GE(RegisterBGIfont(GothicFontImage), 0);
  int16_t driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, " ");
  ASSERT_EQ(GraphResult(), GraphOk);
}

void HeadlessTest::FillScreen(int colour) {
  SetFillPattern(SolidFill, colour);
  Bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
}
