#include "platform/web_keys/web_key_map.h"

#include <optional>

namespace {

struct NamedKey {
  std::string_view key;
  PcKey pc;
};

// With Num Lock off the keypad's keys have the cursor block's names too.
constexpr NamedKey NamedKeys[] = {
    {"Enter", PcKey::Enter},   {"Escape", PcKey::Escape},  {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},       {"Home", PcKey::Home},      {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PageUp}, {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},       {"ArrowDown", PcKey::Down}, {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert}, {"Delete", PcKey::Delete},
};

bool Printable(std::string_view key) {
  return key.size() == 1 && key[0] >= 32 && key[0] <= 126;
}

// "F1" to "F12".
std::optional<PcKey> FunctionKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 12 || key[1] == '0') return std::nullopt;
  return KeyAfter(PcKey::F1, number - 1);
}

// The letter of a key: from its character, or where a modifier made that something else (Option
// on a Mac), from its place on the keyboard.
std::optional<PcKey> LetterOf(const KeyEventFields& event) {
  if (Printable(event.key)) {
    const char c = event.key[0];
    if (c >= 'a' && c <= 'z') return KeyAfter(PcKey::A, c - 'a');
    if (c >= 'A' && c <= 'Z') return KeyAfter(PcKey::A, c - 'A');
    return std::nullopt;
  }
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
      event.code[3] <= 'Z') {
    return KeyAfter(PcKey::A, event.code[3] - 'A');
  }
  return std::nullopt;
}

// The digit row by its place, as the PC's Alt+digit codes are.
std::optional<PcKey> DigitOf(std::string_view code) {
  if (code.size() != 6 || !code.starts_with("Digit") || code[5] < '0' || code[5] > '9') {
    return std::nullopt;
  }
  return code[5] == '0' ? PcKey::Digit0 : KeyAfter(PcKey::Digit1, code[5] - '1');
}

std::optional<PcKey> PcKeyOf(const KeyEventFields& event) {
  if (const auto letter = LetterOf(event)) return letter;
  if (const auto digit = DigitOf(event.code)) return digit;
  if (const auto function = FunctionKey(event.key)) return function;
  for (const NamedKey& entry : NamedKeys) {
    if (entry.key == event.key) return entry.pc;
  }
  return std::nullopt;
}

}  // namespace

KeyCodes MapKeyEvent(const KeyEventFields& event) {
  if (event.meta) return {};  // the system's shortcuts
  const auto pc = PcKeyOf(event);
  if (pc) {
    const KeyCodes codes = PcCodes(*pc, {event.shift, event.ctrl, event.alt});
    if (codes.kind != KeyCodes::Kind::Nothing) return codes;
  }
  // A character typed plainly or with Shift, or with AltGr (Ctrl and Alt together) on many
  // layouts. Ctrl or Alt alone types none on a PC.
  if (Printable(event.key) && event.ctrl == event.alt)
    return {KeyCodes::Kind::Plain, static_cast<uint8_t>(event.key[0])};
  return {};
}

bool ClaimedFromBrowser(const KeyEventFields& event, KeyCodes codes) {
  // Ctrl and Alt together are AltGr, typing a character, not a shortcut.
  if (codes.kind == KeyCodes::Kind::Nothing || event.ctrl != event.alt || event.meta) return false;
  // Tab still reaches the game, and moves the focus on to the page's buttons.
  if (event.key == "Tab") return false;
  const auto function = FunctionKey(event.key);
  return !function || *function == PcKey::F1;
}
