// QuitSignals' own part on POSIX systems, read inside the class (quit_signals.h): the watcher
// thread that takes the blocked signals, and the descriptor it marks.
private:
void Watch();
// Unblocks the signals and has a handler take them.
void TakeWithoutWatcher();

sigset_t signals_{};
sigset_t previous_{};
int pipe_[2] = {-1, -1};  // readable once a signal has come
int report_ = -1;         // the standard error as it was at the start: it may be hushed meanwhile
std::thread watcher_;
