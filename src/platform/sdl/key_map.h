// How the desktop's keys become the PC's key codes. Printable characters come from the desktop's
// text input, so they follow the keyboard layout; everything else comes from the key press itself.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/input/pc_keys.h"

// Alt+Enter, and F11 alone: the window's business, not the game's.
bool TogglesFullscreen(const SDL_Keysym& key);
// Ctrl+M: the sound off, and on again; the desktop's too, never the game's.
bool TogglesMute(const SDL_Keysym& key);
// Ctrl+T: what the game tells spoken, or no longer; the desktop's too (the game reads no Ctrl+T).
bool TogglesSpeech(const SDL_Keysym& key);
// The codes of a key press with the modifiers it was made with. A character typed plainly or
// with Shift gives nothing here: its text brings it.
KeyCodes MapKeyDown(const SDL_Keysym& key);
// Whether the text the key types is the game's key: not when the press gave codes of its own, nor
// with Ctrl or Alt alone held, which type no character on a PC.
bool BringsText(const SDL_Keysym& key);
// The keys a game controller's button gives, by where it sits (SDL_CONTROLLER_BUTTON_A is the
// bottom face button whatever its label); nothing for a button that plays no part.
KeyCodes MapControllerButton(Uint8 button);
// The codes a piece of typed text gives (UTF-8): its printable ASCII characters, one key each.
std::string TypedCodes(std::string_view text);
