#include "platform/host/host.h"

#include "platform/screen/graphics.h"

bool ShownPicture::Outdated(bool pointer_allowed) const {
  const MouseDriver& mouse = Mouse();
  const bool visible = pointer_allowed && mouse.PointerVisible();
  return FrameGeneration() != generation || visible != pointer ||
         (visible && (mouse.PointerX() != x || mouse.PointerY() != y));
}

void ShownPicture::TakePointer(int64_t now_us, bool pointer_allowed) {
  const MouseDriver& mouse = Mouse();
  pointer = pointer_allowed && mouse.PointerVisible();
  x = mouse.PointerX();
  y = mouse.PointerY();
  at_us = now_us;
}
