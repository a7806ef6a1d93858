#include "platform/sdl/voice.h"

#include <memory>
#include <utility>

#include "platform/sdl/speech_service.h"

Voice::~Voice() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void Voice::SetOn(bool on, bool announce) {
  {
    const std::lock_guard lock(mutex_);
    if (on == on_) return;
    on_ = on;
    if (announce) waiting_.push_back({on ? "Speech on." : "Speech off.", false});
    if (on) connect_ = true;
    if (on && !thread_.joinable()) thread_ = std::thread(&Voice::Run, this);
  }
  wake_.notify_one();
}

bool Voice::On() const {
  const std::lock_guard lock(mutex_);
  return on_;
}

void Voice::Say(const Told& told) { Queue({SpokenText(told), told.passing}); }

std::string Voice::TakeComplaint() {
  const std::lock_guard lock(mutex_);
  return std::exchange(complaint_, {});
}

void Voice::Queue(Words words) {
  {
    const std::lock_guard lock(mutex_);
    if (!on_) return;
    if (waiting_.size() == MostWaiting) waiting_.pop_front();
    waiting_.push_back(std::move(words));
  }
  wake_.notify_one();
}

void Voice::Run() {
  std::unique_ptr<SpeechService> service;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || connect_ || !waiting_.empty(); });
    std::string why;
    if (std::exchange(connect_, false) && !service) {
      lock.unlock();
      service = OpenSpeechService(why);
      lock.lock();
      if (!service) complaint_ = "speech is off: " + why;
      continue;
    }
    if (waiting_.empty()) {
      if (stopping_) break;  // everything said
      continue;
    }
    const Words words = std::move(waiting_.front());
    waiting_.pop_front();
    if (!service) continue;
    lock.unlock();
    const bool spoken = service->Speak(words.text, words.passing, why);
    lock.lock();
    if (!spoken) {
      complaint_ = "speech is off: " + why;
      service.reset();
    }
  }
}
