#pragma once

#include <string>

#include "screens/wait_and_wipe.h"

// The opening box: the title, a wait, the wipe, and unless a blank answered it the credits.
void TitleBox(std::string title);
