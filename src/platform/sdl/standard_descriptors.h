// A launcher may start the program with its standard input, output or error closed. Their
// numbers would then go to the first files the program opens (the quit-signal pipe, the X
// socket), and what is meant for the console would be read from or written over those.
#pragma once

// Puts /dev/null on each standard descriptor that is closed, and has a write to a closed pipe or
// past the limit of file sizes fail instead of ending the program. Call it before anything opens
// a file.
void OpenStandardDescriptors();

// Whether the standard descriptor `fd` (0, 1 or 2) was closed when the program started.
bool StandardDescriptorWasClosed(int fd);
