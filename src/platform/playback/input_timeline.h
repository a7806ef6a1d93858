// A run's inputs in game-clock time, as a script or a recording gives them, for a host to hand to
// the game when its clock reaches them; with the seeds Randomize is to take, and the jumps of the
// clock a recorded host made when it fell behind real time.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/input/input_event.h"

class InputTimeline {
 public:
  // Inputs of one time are taken in the order given, whatever the order of the times.
  void Add(int64_t at_us, const InputEvent& event);
  void AddSeed(uint32_t seed) { seeds_.push_back(seed); }
  void AddClockJump(int64_t at_us, int64_t to_us) { jumps_.push_back({at_us, to_us}); }
  void AddReadingJump(int64_t at_us, int64_t to_us, int reading) {
    reading_jumps_.push_back({at_us, to_us, reading});
  }

  bool Empty() const { return inputs_.empty(); }
  int64_t NextUs();
  // Hands every input due by `now_us` to TakeInput; true when there was any.
  bool DeliverUntil(int64_t now_us);
  std::optional<uint32_t> TakeSeed();
  // Where the clock goes when a delay starts at `now_us`, when the recording says it jumped.
  std::optional<int64_t> ClockJumpAt(int64_t now_us);
  // The clock read at `now_us`: where the recording found it instead, if it had jumped there.
  std::optional<int64_t> ReadClock(int64_t now_us);

 private:
  struct Timed {
    int64_t time_us;
    InputEvent event;
  };
  struct Jump {
    int64_t at_us, to_us;
  };
  struct ReadingJump {
    int64_t at_us, to_us;
    int reading;  // how many readings at that time came before
  };
  // Inputs come in time order but for a hand-written script's: those are put in order once,
  // when the run first asks for one.
  void Sort();
  std::deque<Timed> inputs_;
  bool sorted_ = true;
  std::deque<uint32_t> seeds_;
  std::deque<Jump> jumps_;
  std::deque<ReadingJump> reading_jumps_;
  int64_t last_read_us_ = 0;
  int reads_ = 0;
};
