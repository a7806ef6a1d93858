#include "platform/sdl/voice.h"

#include <memory>
#include <utility>

#include "platform/sdl/speech_service.h"

Voice::~Voice() {
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
  if (!thread_.joinable()) return;
  if (shared_->wake.wait_for(lock, LongestGoodbye, [this] { return shared_->finished; })) {
    lock.unlock();
    thread_.join();
  } else {
    thread_.detach();
  }
}

void Voice::SetOn(bool on, bool announce) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (on == shared_->on) return;
    shared_->on = on;
    if (announce) shared_->waiting.push_back({on ? "Speech on." : "Speech off.", false});
    if (on) shared_->connect = true;
    if (on && !thread_.joinable()) thread_ = std::thread(&Voice::Run, shared_);
  }
  shared_->wake.notify_all();
}

bool Voice::On() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->on;
}

void Voice::Say(const Told& told) {
  Queue({SpokenText(told), told.passing});
}

std::string Voice::TakeComplaint() {
  const std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->complaint, {});
}

void Voice::Queue(Words words) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->on) return;
    if (shared_->waiting.size() == MostWaiting) shared_->waiting.pop_front();
    shared_->waiting.push_back(std::move(words));
  }
  shared_->wake.notify_all();
}

void Voice::Run(const std::shared_ptr<Shared>& shared) {
  Shared& s = *shared;
  std::unique_ptr<SpeechService> service;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&s] { return s.stopping || s.connect || !s.waiting.empty(); });
    std::string why;
    if (std::exchange(s.connect, false) && !service) {
      lock.unlock();
      service = OpenSpeechService(why);
      lock.lock();
      if (!service) s.complaint = "speech is off: " + why;
      continue;
    }
    if (s.waiting.empty()) {
      if (s.stopping) break;  // everything said
      continue;
    }
    const Words words = std::move(s.waiting.front());
    s.waiting.pop_front();
    if (!service) continue;
    lock.unlock();
    const bool spoken = service->Speak(words.text, words.passing, why);
    lock.lock();
    if (!spoken) {
      s.complaint = "speech is off: " + why;
      service.reset();
    }
  }
  lock.unlock();
  service.reset();
  lock.lock();
  s.finished = true;
  s.wake.notify_all();
}
