// Random input for whole runs: keys weighted towards the game's own, clicks and drags on its
// buttons and dialogs and anywhere else, the right button, focus loss, gaps from none to a minute.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/random.h"

// A number from `rng` below n, as an int.
int Draw(Pcg32& rng, int n);

class ScriptWriter {
 public:
  ScriptWriter(HeadlessHost& host, Pcg32& rng) : host_(host), rng_(rng) {}

  // Scripts at least `events` more input events, in time order, after the last one.
  void Write(int events);
  // When each scripted event comes, in order.
  const std::vector<int64_t>& EventTimes() const { return times_; }

 private:
  void Gap();
  void AnyEvent();
  void AnyKey();
  void Click();
  void Drag();
  void OtherButtons();
  void LoseFocus();
  void Move();
  void Key(uint8_t code);
  void Extended(uint8_t scan);
  void Press(int x, int y, uint16_t button);
  void Release(int x, int y, uint16_t button);
  void Count() { times_.push_back(now_ms_); }
  // A point inside one of the game's hit areas, or anywhere, or a little off the screen.
  void PickPoint(int& x, int& y);
  int Between(int low, int high) { return low + Draw(rng_, high - low + 1); }

  HeadlessHost& host_;
  Pcg32& rng_;
  int64_t now_ms_ = 0;
  std::vector<int64_t> times_;
};

// The last four of these values end a spin on reels of one of the payout table's kinds (or none);
// the 96 before them are the spin's other frames, at random.
std::vector<uint16_t> ForcedSpin(Pcg32& rng);
