// The keyboard buffer: codes wait here until ReadKey takes them. An extended key is two codes,
// 0 and its scan code, and counts as one key. Like the PC's buffer it holds at most 15 keys;
// further keys are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/input/pc_keys.h"

class KeyQueue {
 public:
  static constexpr std::size_t Capacity = 15;

  // A plain key (one code). Returns false when the buffer was full and the key was dropped.
  bool PushKey(uint8_t code);
  // An extended key: 0 and then `scan`.
  bool PushExtended(uint8_t scan);
  // The codes of one key press, whichever kind; a key of no codes pushes nothing. True when
  // codes were queued.
  bool Push(KeyCodes codes);
  bool Empty() const { return codes_.empty(); }
  uint8_t Pop();
  std::size_t KeysWaiting() const;

 private:
  struct Code {
    uint8_t value;
    bool continues_key;  // the 0 of an extended key: its scan code follows
  };
  std::deque<Code> codes_;
};
