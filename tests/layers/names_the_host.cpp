// A file of the game's layers that reaches for the host side. It must not compile: the game links
// the machine alone, and the host port's headers are not in its sight.
#include "platform/host/host.h"

void EndTheRunFromTheGame() { TakeInput({InputEvent::Kind::Close}); }
