// What the game tells a player who cannot see the screen: the texts that are new on it, each when
// it appears, the same on every host. The game tells; a host listens (ListenToTold in the host
// port: a browser's live region, the desktop's voice). Nothing told reaches the game's state, its
// clock or a recording.
#pragma once

#include <cstdint>
#include <string_view>

// News stays worth hearing once newer words come; a status (the purse, the bet) is stale as soon
// as the next telling comes.
enum class Telling { News, Status };

// One line for the listener. Lines told before the game next waits, sounds or polls are one
// telling, stamped with the clock as it was read last.
void Tell(std::string_view line, Telling kind = Telling::News);

// Called by the platform at each clock reading (the time the next lines are stamped with) and
// before each poll: hands on what was told since.
void HandOnTold();
void NoteToldClock(int64_t now_us);
