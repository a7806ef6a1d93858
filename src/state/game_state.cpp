#include "state/game_state.h"

namespace {

GameState game;

}  // namespace

GameState& Game() { return game; }
int32_t& CoinsInHand = game.coins_in_hand;
int32_t& CoinsInserted = game.coins_inserted;
std::array<uint16_t, 4>& Reels = game.reels;
uint8_t& Command = game.command;
bool& QuitRequested = game.quit_requested;
MouseRegisters& PointerRegs = game.pointer_regs;
uint16_t& PointerCol = game.pointer_col;
uint16_t& PointerRow = game.pointer_row;
uint16_t& ClickBaseline = game.click_baseline;

void ResetGameState() { game = GameState{}; }
