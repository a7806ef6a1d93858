#include "platform/sdl/window_fit.h"

#include <algorithm>

namespace {

// Where along one axis a picture of `size` starts, with `before` and `after` pixels of frame
// around it in `room` pixels from `start`: the whole frame centred when it fits; else the frame
// before it kept on the area when `keep_before` (a title bar), or the picture centred.
int Place(int start, int room, int size, int before, int after, bool keep_before) {
  const int framed = before + size + after;
  if (framed <= room) return start + before + (room - framed) / 2;
  if (keep_before) return start + before;
  return start + std::max(0, (room - size) / 2);
}

}  // namespace

int LargestScale(const SDL_Rect& work_area, const WindowFrame& frame, int width, int height) {
  return std::max(1, std::min(work_area.w / width, (work_area.h - frame.top) / height));
}

SDL_Rect FitWindow(const SDL_Rect& work_area, const WindowFrame& frame, int width, int height,
                   int wanted) {
  const int largest = LargestScale(work_area, frame, width, height);
  const int scale = wanted > 0 ? std::min(wanted, largest) : largest;
  const int w = width * scale;
  const int h = height * scale;
  return {Place(work_area.x, work_area.w, w, frame.left, frame.right, false),
          Place(work_area.y, work_area.h, h, frame.top, frame.bottom, true), w, h};
}
