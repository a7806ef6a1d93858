// The system's speech service, as the desktop's voice uses it: speech-dispatcher on Linux (the
// service screen readers such as Orca speak through), SAPI's default voice on Windows. Every call
// is made from the voice's own thread.
#pragma once

#include <memory>
#include <string>

class SpeechService {
 public:
  virtual ~SpeechService() = default;
  // Speaks `text` (UTF-8). News waits for what is being said; a `passing` text is cut off by the
  // next one. False when the service has stopped answering; `why` says how.
  virtual bool Speak(const std::string& text, bool passing, std::string& why) = 0;
};

// The service, or null when none answers; `why` then says why, for the player.
std::unique_ptr<SpeechService> OpenSpeechService(std::string& why);
