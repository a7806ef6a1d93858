#include "toolkit/graphics_startup.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "toolkit/builtin_images.h"

namespace {

void RegisterDriver() {
  if (RegisterBGIdriver(DriverImage) >= 0) return;
  ConsoleWrite("Error registering driver:");
  ConsoleWriteLine(GraphErrorMsg(GraphResult()));
  ConsoleReadLine();  // let the player read it before the program ends
  Halt(1);
}

void RegisterFonts() {
  const int16_t small = RegisterBGIfont(SmallFontImage);
  const int16_t gothic = RegisterBGIfont(GothicFontImage);
  if (static_cast<int16_t>(small | gothic) >= 0) return;
  ConsoleWrite("Error registering font: ");
  ConsoleWriteLine(GraphErrorMsg(GraphResult()));
  Halt(1);
}

}  // namespace

void StartGraphics() {
  int16_t driver = 0;
  int16_t mode = 0;
  DetectGraph(driver, mode);
  // An EGA card is driven in the VGA's 640 x 480 mode.
  if (driver == EGA || driver == EGA64) {
    driver = VGA;
    mode = VGAHi;
  }
  RegisterDriver();
  RegisterFonts();
  InitGraph(driver, mode, " ");
  if (GraphResult() != GraphOk) Halt(1);
}
