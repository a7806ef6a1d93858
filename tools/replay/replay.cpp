// corvane-replay SCRIPT OUTDIR: plays a whole game on the headless host from a script and writes
// the screenshots it asks for, every screen the game rested on (with --idle), and the tone log.
//
// Script lines ("#" starts a comment; times in virtual milliseconds):
//   random V V V ...        values Random returns first (each modulo its range)
//   at T key CODE           one key code (decimal, or a 'c' character)
//   at T text WORD          one key per character
//   at T ext SCAN           an extended key: 0, then SCAN (F1 is 59)
//   at T move X Y
//   at T press X Y [B] | release X Y [B] | click X Y [B]   B is the button as the driver's word
//                           has it: 1 the left (without B too), 2 the right, 4 the middle
//   at T focuslost | close
//   at T shot NAME.png      the screen as it stands at T
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/command_loop.h"
#include "platform/headless/headless_host.h"
#include "platform/png/png_image.h"
#include "platform/platform.h"

namespace {

struct Shot {
  int64_t time_ms;
  std::string name;
};

uint8_t ParseCode(const std::string& word) {
  if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
    return static_cast<uint8_t>(word[1]);
  }
  return static_cast<uint8_t>(std::stoi(word));
}

// The button word after a position: the left one when there is none.
uint16_t ParseButton(std::istringstream& in) {
  std::string word;
  if (!(in >> word)) return LeftButton;
  if (word == "1") return LeftButton;
  if (word == "2") return RightButton;
  if (word == "4") return MiddleButton;
  throw std::runtime_error("the button is 1 (left), 2 (right) or 4 (middle), not \"" + word + "\"");
}

void ParseEvent(HeadlessHost& host, int64_t at, const std::string& verb, std::istringstream& in,
                std::vector<Shot>& shots) {
  int x = 0, y = 0;
  std::string word;
  if (verb == "key" && in >> word) {
    host.Key(at, ParseCode(word));
  } else if (verb == "text" && in >> word) {
    host.Text(at, word);
  } else if (verb == "ext" && in >> word) {
    host.Extended(at, ParseCode(word));
  } else if (verb == "move" && in >> x >> y) {
    host.Move(at, x, y);
  } else if ((verb == "press" || verb == "release" || verb == "click") && in >> x >> y) {
    const uint16_t button = ParseButton(in);
    if (verb == "press") host.Press(at, x, y, button);
    if (verb == "release") host.Release(at, x, y, button);
    if (verb == "click") host.Click(at, x, y, button);
  } else if (verb == "focuslost") {
    host.FocusLost(at);
  } else if (verb == "close") {
    host.CloseRequest(at);
  } else if (verb == "shot" && in >> word) {
    host.SnapshotAt(at);
    shots.push_back({at, word});
  } else {
    throw std::runtime_error("cannot read \"" + verb + "\"");
  }
}

void ParseScript(std::istream& script, HeadlessHost& host, std::vector<Shot>& shots) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    try {
      if (first == "random") {
        std::vector<uint16_t> values;
        for (unsigned v; in >> v;) values.push_back(static_cast<uint16_t>(v));
        ScriptRandom(values);
      } else if (int64_t at; first == "at" && in >> at) {
        std::string verb;
        in >> verb;
        ParseEvent(host, at, verb, in, shots);
      } else {
        throw std::runtime_error("a line begins with \"random\" or \"at\"");
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
}

bool WriteOutputs(const HeadlessHost& host, const std::vector<Shot>& shots, const std::string& dir,
                  bool idle) {
  std::string error;
  for (const Shot& shot : shots) {
    const HeadlessHost::Snapshot* snapshot = host.SnapshotFor(shot.time_ms);
    if (snapshot && !WriteScreenPng(dir + "/" + shot.name, snapshot->pixels, error)) {
      std::cerr << "corvane-replay: " << error << "\n";
      return false;
    }
  }
  if (idle) {
    for (const HeadlessHost::Snapshot& snapshot : host.Snapshots()) {
      const std::string name = dir + "/idle-" + std::to_string(snapshot.time_ms) + ".png";
      if (!WriteScreenPng(name, snapshot.pixels, error)) {
        std::cerr << "corvane-replay: " << error << "\n";
        return false;
      }
    }
  }
  std::ofstream tones(dir + "/tones.txt");
  for (const ToneChange& change : Speaker().History()) {
    tones << change.time_us / 1000 << "." << (change.time_us % 1000) / 100 << " " << change.hz
          << "\n";
  }
  return static_cast<bool>(tones);
}

}  // namespace

int main(int argc, char** argv) {
  const bool idle = argc == 4 && std::string(argv[1]) == "--idle";
  if (argc != 3 && !idle) {
    std::cerr << "usage: corvane-replay [--idle] SCRIPT OUTDIR\n";
    return 2;
  }
  const std::string script_path = argv[argc - 2], dir = argv[argc - 1];
  std::ifstream script(script_path);
  if (!script) {
    std::cerr << "corvane-replay: cannot read " << script_path << "\n";
    return 2;
  }
  HeadlessHost host;
  SetHost(&host);
  host.RecordIdleFrames(idle);
  std::vector<Shot> shots;
  try {
    ParseScript(script, host, shots);
  } catch (const std::exception& e) {
    std::cerr << "corvane-replay: " << script_path << ": " << e.what() << "\n";
    return 2;
  }
  int code = 0;
  try {
    code = RunGame();
    std::cout << "the game ended with exit code " << code << " at " << host.NowMs() << " ms\n";
  } catch (const ScriptExhausted& end) {
    std::cout << "the script ran out at " << end.time_ms << " ms\n";
  }
  return WriteOutputs(host, shots, dir, idle) ? 0 : 1;
}
