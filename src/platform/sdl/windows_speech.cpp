// SAPI's default voice (the one the Windows settings choose), through COM on the voice's thread.
#include <windows.h>
// The voice's class and interface identifiers are defined here, not in a library.
#include <initguid.h>
#include <sapi.h>

#include <cstdio>
#include <string>

#include "platform/sdl/speech_service.h"

namespace {

std::string ErrorText(const char* what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
  return std::string(what) + " (error " + code + ")";
}

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

class SapiVoice : public SpeechService {
 public:
  explicit SapiVoice(ISpVoice* voice) : voice_(voice) {}
  ~SapiVoice() override {
    voice_->Release();
    CoUninitialize();
  }
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;

  // Every text waits for the one being said, but a passing text still being said (every text
  // before it done) is cleared first.
  bool Speak(const std::string& text, bool passing, std::string& why) override {
    DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML;
    SPVOICESTATUS status{};
    if (passing_stream_ != 0 && SUCCEEDED(voice_->GetStatus(&status, nullptr)) &&
        status.ulCurrentStream >= passing_stream_) {
      flags |= SPF_PURGEBEFORESPEAK;
    }
    ULONG stream = 0;
    const HRESULT result = voice_->Speak(Wide(text).c_str(), flags, &stream);
    if (FAILED(result)) {
      why = ErrorText("the voice cannot speak", result);
      return false;
    }
    passing_stream_ = passing ? stream : 0;
    return true;
  }

 private:
  ISpVoice* voice_;
  ULONG passing_stream_ = 0;  // the stream of the last text, when it was a passing one
};

}  // namespace

std::unique_ptr<SpeechService> OpenSpeechService(std::string& why) {
  const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(started)) {
    why = ErrorText("COM does not start", started);
    return nullptr;
  }
  ISpVoice* voice = nullptr;
  const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                        reinterpret_cast<void**>(&voice));
  if (FAILED(made)) {
    CoUninitialize();
    why = ErrorText("Windows has no voice to speak with", made);
    return nullptr;
  }
  return std::make_unique<SapiVoice>(voice);
}
