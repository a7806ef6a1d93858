#include "platform/web/web_key_map.h"

#include <optional>
#include <span>

#include "platform/scan_codes.h"

namespace {

using Kind = KeyCodes::Kind;

constexpr KeyCodes Plain(int code, bool claimed) {
  return {Kind::Plain, static_cast<uint8_t>(code), claimed};
}
constexpr KeyCodes Extended(int scan, bool claimed) {
  return {Kind::Extended, static_cast<uint8_t>(scan), claimed};
}

struct NamedKey {
  std::string_view key;
  uint8_t scan;
};

// The cursor block; with Num Lock off the keypad's keys have these names too.
constexpr NamedKey CursorKeys[] = {
    {"Home", 71}, {"ArrowUp", 72},   {"PageUp", 73},   {"ArrowLeft", 75}, {"ArrowRight", 77},
    {"End", 79},  {"ArrowDown", 80}, {"PageDown", 81}, {"Insert", 82},    {"Delete", 83},
};

constexpr std::string_view FunctionKeys[] = {"F1", "F2", "F3", "F4", "F5",
                                             "F6", "F7", "F8", "F9", "F10"};
constexpr uint8_t F1Scan = 59;

std::optional<uint8_t> ScanCodeOf(std::span<const NamedKey> table, std::string_view key) {
  for (const NamedKey& entry : table) {
    if (entry.key == key) return entry.scan;
  }
  return std::nullopt;
}

bool Printable(std::string_view key) {
  return key.size() == 1 && key[0] >= 32 && key[0] <= 126;
}

// The letter of a key, 0 for A: from its character, or where a modifier made that something else
// (Option on a Mac), from its place on the keyboard.
std::optional<int> LetterOf(const KeyEventFields& event) {
  if (Printable(event.key)) {
    const char c = event.key[0];
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return std::nullopt;
  }
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
      event.code[3] <= 'Z') {
    return event.code[3] - 'A';
  }
  return std::nullopt;
}

std::optional<uint8_t> FunctionKeyScan(std::string_view key) {
  for (std::size_t i = 0; i < std::size(FunctionKeys); ++i) {
    if (FunctionKeys[i] == key) return static_cast<uint8_t>(F1Scan + i);
  }
  return std::nullopt;
}

// Keys that are no characters. `plain`: neither Ctrl nor Alt is held.
KeyCodes MapNamedKey(const KeyEventFields& event, bool plain) {
  if (const auto scan = FunctionKeyScan(event.key))
    return Extended(*scan, plain && *scan == F1Scan);
  if (event.key == "Enter") return event.alt ? KeyCodes{} : Plain(13, plain);
  if (event.key == "Escape") return Plain(27, plain);
  if (event.key == "Backspace") return Plain(8, plain);
  if (event.key == "Tab") return event.shift ? Extended(15, plain) : Plain(9, plain);
  if (const auto scan = ScanCodeOf(CursorKeys, event.key)) return Extended(*scan, plain);
  return {};
}

}  // namespace

KeyCodes MapKeyEvent(const KeyEventFields& event) {
  if (event.meta) return {};  // the system's shortcuts
  // Ctrl and Alt together are AltGr, which types characters on many layouts.
  const bool shortcut = event.ctrl != event.alt;
  if (shortcut) {
    if (const auto letter = LetterOf(event)) {
      return event.alt ? Extended(LetterScanCodes[*letter], false) : Plain(*letter + 1, false);
    }
  }
  if (Printable(event.key)) return shortcut ? KeyCodes{} : Plain(event.key[0], true);
  return MapNamedKey(event, !event.ctrl && !event.alt);
}
