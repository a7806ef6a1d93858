#pragma once

#include <string>

#include "platform/told.h"

// Clears the machine's message line and writes `text` centred in it in the small font; the text
// is told as it appears.
void ShowMessage(std::string text, Telling kind = Telling::News);
// The line's placeholder, "Message Box", which is no news and is not told.
void ShowMessagePlaceholder();
