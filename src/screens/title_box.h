#pragma once

#include <cstdint>
#include <string>

// Written by each key-or-click wait of the title box and the farewell screen when it starts.
extern uint16_t ClickBaseline;

void TitleBox(std::string title);
