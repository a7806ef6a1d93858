// QuitSignals' own part on Windows, read inside the class (quit_signals.h).
public:
// Takes a console's event, on the thread that brings it, until the game has ended.
void Take();
