// What the game tells a player who cannot see the screen: the texts that are new on it, each when
// it appears, the same on every host. The game tells; a host listens (a browser's live region, the
// desktop's voice). Nothing told reaches the game's state, its clock or a recording.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// News stays worth hearing once newer words come; a status (the purse, the bet) is stale as soon
// as the next telling comes.
enum class Telling { News, Status };

// The lines the game told at one instant of the game clock, in the order drawn.
struct Told {
  std::vector<std::string> lines;
  int64_t ms = 0;
  // Every line is a status: a voice may cut it off for the next telling.
  bool passing = true;
};

using ToldListener = std::function<void(const Told&)>;
// Null stops it. ResetPlatform stops it too: a host listens from its screen's opening.
void ListenToTold(ToldListener listener);

// One line for the listener. Lines told before the game next waits, sounds or polls are one
// telling, stamped with the clock as it was read last.
void Tell(std::string_view line, Telling kind = Telling::News);

// Called by the platform at each clock reading (the time the next lines are stamped with) and
// before each poll: hands on what was told since.
void HandOnTold();
void NoteToldClock(int64_t now_us);
void ResetTold();

// A telling as one text for a voice: its lines as sentences.
std::string SpokenText(const Told& told);
