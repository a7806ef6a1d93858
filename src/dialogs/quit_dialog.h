#pragma once

// Asks before quitting; sets QuitRequested when the player confirms.
void QuitDialog();
void PollDialogPointer();
