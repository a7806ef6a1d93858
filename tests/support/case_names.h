// Names for the cases of parameterised tests, so that ctest lists each case by what it tries.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A label as gtest takes it for a name: every character but a letter or a digit becomes '_'.
inline std::string CaseName(std::string_view label) {
  std::string name(label);
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// The name generator for a table of cases that each carry a `name`.
inline constexpr auto ByName = [](const auto& info) { return CaseName(info.param.name); };
