/*
 * Queues key codes in a deque where an extended key takes two entries, so the limit counts keys:
 * fifteen extended keys fill thirty entries.
 */
#include "platform/input/key_queue.h"

bool KeyQueue::PushKey(uint8_t code) {
  if (KeysWaiting() >= Capacity) return false;
  codes_.push_back({code, false});
  return true;
}

bool KeyQueue::PushExtended(uint8_t scan) {
  if (KeysWaiting() >= Capacity) return false;
  codes_.push_back({0, true});
  codes_.push_back({scan, false});
  return true;
}

bool KeyQueue::Push(KeyCodes codes) {
  switch (codes.kind) {
    case KeyCodes::Kind::Plain:
      return PushKey(codes.code);
    case KeyCodes::Kind::Extended:
      return PushExtended(codes.code);
    case KeyCodes::Kind::Nothing:
      return false;
  }
  return false;
}

// Check Empty first: front() on an empty deque is undefined.
uint8_t KeyQueue::Pop() {
  const uint8_t value = codes_.front().value;
  codes_.pop_front();
  return value;
}

std::size_t KeyQueue::KeysWaiting() const {
  std::size_t keys = 0;
  // The flagged 0 is skipped, so 0 then 59 counts as one key, by its scan code.
  for (const Code& code : codes_) keys += code.continues_key ? 0 : 1;
  return keys;
}
