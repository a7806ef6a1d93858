// The program in the browser: the game on the web host; at its end the page says so.
#include "game/command_loop.h"
#include "platform/host.h"
#include "platform/web/web_host.h"

int main() {
  WebHost host;
  SetHost(&host);
  const int code = RunGame();
  host.ShowEnd(code);
  return code;
}
