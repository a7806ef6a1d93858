#pragma once

// Opens the 640 x 480, 16-colour screen, or ends the program with exit code 1.
void StartGraphics();
