// speech-dispatcher through its client library: the server the desktop's screen reader uses,
// started on demand as its library does for every client.
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>

#include "platform/program_name.h"
#include "platform/sdl/speech_service.h"

namespace {

class SpeechDispatcher : public SpeechService {
 public:
  explicit SpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcher() override { spd_close(connection_); }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  // A message is never cut off by another; a text is, by the next text or message.
  bool Speak(const std::string& text, bool passing, std::string& why) override {
    if (spd_say(connection_, passing ? SPD_TEXT : SPD_MESSAGE, text.c_str()) >= 0) return true;
    why = "the speech server stopped answering";
    return false;
  }

 private:
  SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<SpeechService> OpenSpeechService(std::string& why) {
  char* error = nullptr;
  SPDConnection* connection = spd_open2(ProgramName, "game", nullptr, SPD_MODE_SINGLE, nullptr,
                                        /*autospawn=*/1, &error);
  if (connection == nullptr) {
    std::string said = error != nullptr ? error : "cannot connect";
    for (char& c : said) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    // Its text may end on a reason it then leaves out ("... stating this as a reason: ").
    said.erase(said.find_last_not_of(" :") + 1);
    why = "no speech server answers (speech-dispatcher: " + said + ")";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  return std::make_unique<SpeechDispatcher>(connection);
}
