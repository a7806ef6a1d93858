// The machine face: body, reel window, lever and message line, with the window title.
#pragma once

void DrawMachine();
// The lever at rest (arm, shaft, their white edges and the knob), as the face shows it.
void DrawLeverAtRest();
// The knob's twelve lines in the drawing colour that is set.
void DrawLeverKnob();
// The four reel symbols at their places in the drawing colour that is set.
void DrawReels();
