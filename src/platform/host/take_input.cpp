#include "platform/host/host.h"

#include "platform/console.h"
#include "platform/host/machine.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

bool TakeInput(const InputEvent& event) {
  const bool key = event.kind == InputEvent::Kind::Key;
  if (key && event.key.kind == KeyCodes::Kind::Nothing) return false;
  // A key the full buffer drops is recorded too: the replay's buffer is just as full.
  RecordInput(event);
  if (key) return Keys().Push(event.key);
  switch (event.kind) {
    case InputEvent::Kind::Key:
      break;
    case InputEvent::Kind::Move:
      CurrentMachine().mouse.Move(event.x, event.y);
      break;
    case InputEvent::Kind::Press:
      CurrentMachine().mouse.Press(event.button, event.x, event.y);
      break;
    case InputEvent::Kind::Release:
      CurrentMachine().mouse.Release(event.button, event.x, event.y);
      break;
    case InputEvent::Kind::FocusLost:
      CurrentMachine().mouse.ReleaseAll();
      break;
    case InputEvent::Kind::Close:
      RecordTaken(ReadClock(true));  // the run ends here, however the clock stands
      Halt(0);
  }
  return true;
}
