// What a screen shows: the frame as of one generation and the pointer where it was drawn, and when
// that picture went up. Both hosts' screens keep one to know when a new picture is wanted.
#pragma once

#include <cstdint>

struct ShownPicture {
  uint64_t generation = 0;
  bool pointer = false;
  int x = 0, y = 0;
  int64_t at_us = 0;

  // The frame or the pointer has changed since. A screen whose pointer may not show yet (the page's
  // pointer has not come over it) passes `pointer_allowed` false.
  bool Outdated(bool pointer_allowed = true) const;
  // The pointer as it is now went up at `now_us`.
  void TakePointer(int64_t now_us, bool pointer_allowed = true);
};
