#pragma once

#include <string>

// Clears the machine's message line and writes `text` centred in it in the small font.
void ShowMessage(std::string text);
