#include "platform/shown_picture.h"

#include "platform/graphics.h"
#include "platform/platform.h"

bool ShownPicture::Outdated() const {
  const MouseDriver& mouse = Mouse();
  const bool visible = mouse.PointerVisible();
  return FrameGeneration() != generation || visible != pointer ||
         (visible && (mouse.PointerX() != x || mouse.PointerY() != y));
}

void ShownPicture::TakePointer(int64_t now_us) {
  const MouseDriver& mouse = Mouse();
  pointer = mouse.PointerVisible();
  x = mouse.PointerX();
  y = mouse.PointerY();
  at_us = now_us;
}
