/*
 * Turns a key and the shift keys held with it into the codes the game reads, by table lookup.
 * Small constexpr helpers build one row per key, with a column each for plain, Shift, Ctrl and
 * Alt; PcCodes picks the row by the key's enum value and the column by which shift key wins. Row
 * order and enum order must therefore match.
 */
#include "platform/input/pc_keys.h"

#include <array>

namespace {

// KeyQueue::Push queues nothing for this and returns false.
constexpr KeyCodes None{};
// The cast keeps only the low eight bits, so codes must lie within 0 to 255.
constexpr KeyCodes Plain(int code) {
  return {KeyCodes::Kind::Plain, static_cast<uint8_t>(code)};
}
constexpr KeyCodes Ext(int scan) {
  return {KeyCodes::Kind::Extended, static_cast<uint8_t>(scan)};
}

struct Row {
  KeyCodes plain, shift, ctrl, alt;
};

constexpr Row FunctionKey(int plain, int shift, int ctrl, int alt) {
  return {Ext(plain), Ext(shift), Ext(ctrl), Ext(alt)};
}
// Shift makes no difference to these keys: Home gives 0, 71 with or without it, while Ctrl gives
// 0, 119.
constexpr Row CursorKey(int plain, int ctrl, int alt) {
  return {Ext(plain), Ext(plain), Ext(ctrl), Ext(alt)};
}
// Typed plainly or with Shift, a character key's code is its character.
constexpr Row CharacterKey(KeyCodes ctrl, int alt_scan) {
  return {None, None, ctrl, Ext(alt_scan)};
}
// The control code is the letter's place in the alphabet, so Ctrl+C gives 3. The scan code serves
// only Alt and follows the keyboard's layout, so it can't be worked out from the letter: Alt+C
// gives 0, 46.
constexpr Row Letter(int scan, int control_code) {
  return CharacterKey(Plain(control_code), scan);
}

// In the order of PcKey.
constexpr std::array<Row, 62> Table = {{
    FunctionKey(59, 84, 94, 104),                // F1
    FunctionKey(60, 85, 95, 105),                // F2
    FunctionKey(61, 86, 96, 106),                // F3
    FunctionKey(62, 87, 97, 107),                // F4
    FunctionKey(63, 88, 98, 108),                // F5
    FunctionKey(64, 89, 99, 109),                // F6
    FunctionKey(65, 90, 100, 110),               // F7
    FunctionKey(66, 91, 101, 111),               // F8
    FunctionKey(67, 92, 102, 112),               // F9
    FunctionKey(68, 93, 103, 113),               // F10
    FunctionKey(133, 135, 137, 139),             // F11
    FunctionKey(134, 136, 138, 140),             // F12
    CursorKey(71, 119, 151),                     // Home
    CursorKey(72, 141, 152),                     // Up
    CursorKey(73, 132, 153),                     // PageUp
    CursorKey(75, 115, 155),                     // Left
    CursorKey(77, 116, 157),                     // Right
    CursorKey(79, 117, 159),                     // End
    CursorKey(80, 145, 160),                     // Down
    CursorKey(81, 118, 161),                     // PageDown
    CursorKey(82, 146, 162),                     // Insert
    CursorKey(83, 147, 163),                     // Delete
    {Plain(13), Plain(13), Plain(10), Ext(28)},  // Enter
    {Plain(27), Plain(27), Plain(27), Ext(1)},   // Escape
    {Plain(8), Plain(8), Plain(127), Ext(14)},   // Backspace
    {Plain(9), Ext(15), Ext(148), Ext(165)},     // Tab
    CharacterKey(None, 120),                     // 1
    CharacterKey(Ext(3), 121),                   // 2
    CharacterKey(None, 122),                     // 3
    CharacterKey(None, 123),                     // 4
    CharacterKey(None, 124),                     // 5
    CharacterKey(Plain(30), 125),                // 6
    CharacterKey(None, 126),                     // 7
    CharacterKey(None, 127),                     // 8
    CharacterKey(None, 128),                     // 9
    CharacterKey(None, 129),                     // 0
    Letter(30, 1),                               // A
    Letter(48, 2),                               // B
    Letter(46, 3),                               // C
    Letter(32, 4),                               // D
    Letter(18, 5),                               // E
    Letter(33, 6),                               // F
    Letter(34, 7),                               // G
    Letter(35, 8),                               // H
    Letter(23, 9),                               // I
    Letter(36, 10),                              // J
    Letter(37, 11),                              // K
    Letter(38, 12),                              // L
    Letter(50, 13),                              // M
    Letter(49, 14),                              // N
    Letter(24, 15),                              // O
    Letter(25, 16),                              // P
    Letter(16, 17),                              // Q
    Letter(19, 18),                              // R
    Letter(31, 19),                              // S
    Letter(20, 20),                              // T
    Letter(22, 21),                              // U
    Letter(47, 22),                              // V
    Letter(17, 23),                              // W
    Letter(45, 24),                              // X
    Letter(21, 25),                              // Y
    Letter(44, 26),                              // Z
}};
// Ties the table's size to the last key, Z, at index 61. It can't see rows in the wrong order, and
// rows left out of the initializer would silently give Nothing, so a new key needs its row at the
// same place as in PcKey.
static_assert(Table.size() == static_cast<std::size_t>(PcKey::Z) + 1);

// Relies on the digits and letters standing last in PcKey; a key added after them would count as a
// character key too.
bool TypesACharacter(PcKey key) {
  return key >= PcKey::Digit1;
}

}  // namespace

KeyCodes PcCodes(PcKey key, HeldShifts held) {
  const Row& row = Table[static_cast<std::size_t>(key)];
  // Must come before the Alt test, or AltGr+Q would give Alt+Q's 0, 16. Other keys pass on to Alt:
  // Ctrl+Alt+F1 gives 0, 104.
  if (held.alt && held.ctrl && TypesACharacter(key)) return None;
  if (held.alt) return row.alt;
  if (held.ctrl) return row.ctrl;
  return held.shift ? row.shift : row.plain;
}

// Nothing checks the range: Z + 1 is 62, past the table's end. Digit1 + 9 is Digit0, since 0
// follows 9 here.
PcKey KeyAfter(PcKey first, int steps) {
  return static_cast<PcKey>(static_cast<int>(first) + steps);
}
