#include "platform/program_name.h"

#include <cstdio>

void TellUser(std::string_view text) {
  std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(MessagePrefix.size()), MessagePrefix.data(),
               static_cast<int>(text.size()), text.data());
}
