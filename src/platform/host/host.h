// What a host gives the platform: a game clock, a way to wait, input events in, frames and tones
// out. The SDL host is the desktop one; the headless host runs the same game in virtual time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Host {
 public:
  virtual ~Host() = default;

  // The game clock in microseconds, as a change of tone is stamped with it (a real-time host may
  // first catch it up with real time).
  virtual int64_t Clock() = 0;
  // Moves the game clock on by `ms` and returns once it is reached, keeping input flowing into the
  // key queue and the mouse driver, and the screen presented.
  virtual void Delay(uint16_t ms) = 0;
  // Takes pending input into the key queue and the mouse driver. When `idle` is set and nothing
  // new has come, waits for the next input event (a poll loop cannot change anything before then).
  virtual void Pump(bool idle) = 0;
  // Seed for Randomize: the time of day.
  virtual uint32_t TimeOfDaySeed() = 0;

  // Display. Whether a screen can be had here at all, and when not, why not (for the user).
  virtual bool CanOpenScreen(std::string& why) = 0;
  // Opens the 640 x 480 screen. On failure returns false and says why in `why`.
  virtual bool OpenScreen(std::string& why) = 0;
  virtual void CloseScreen() = 0;
  // Start-up found no screen: tells the user why, in the host's own way.
  virtual void ReportNoScreen(std::string_view why) = 0;

  // Text console.
  virtual void ConsoleWrite(std::string_view text) = 0;
  virtual void ConsoleReadLine() = 0;
};

// The host the platform talks to. Set once by the entry (or a test) before the game runs.
void SetHost(Host* host);
Host& CurrentHost();
