#pragma once

// The last screen: thanks in a grey box, a wait for a key or a click, and the closing wipe.
void FarewellScreen();
