// A real-time priority for the sound's thread, as far as the desktop grants one: straight from the
// kernel where the process's resource limit (RLIMIT_RTPRIO) or its privileges allow it, else from
// the desktop's RealtimeKit over D-Bus (through SDL). A thread that refills a small buffer needs it
// to keep its turn on a machine whose every core is busy.
#pragma once

// Puts the calling thread on a real-time priority; false when nothing grants one.
bool TakeRealtimePriority();

// Whether a thread of this process can have a real-time priority: a short-lived thread asks.
bool RealtimePriorityToBeHad();
