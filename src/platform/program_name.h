// The program's names: the title its window and its screens show, the name it goes by to the
// desktop's services, and the name every message it writes for the user begins with.
#pragma once

#include <string_view>

inline constexpr char ProgramTitle[] = "Corvane Version 3";
inline constexpr char ProgramName[] = "corvane";
inline constexpr std::string_view MessagePrefix = "corvane: ";

// One line for the user on the standard error: "corvane: ", `text` and the line's end.
void TellUser(std::string_view text);
