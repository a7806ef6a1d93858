// The browser's gamepad buttons, by their index in the standard gamepad layout, as the keys the
// desktop's controller gives them. No browser code, so the native tests run it too.
#pragma once

#include "platform/input/pc_keys.h"

KeyCodes MapGamepadButton(int index);
