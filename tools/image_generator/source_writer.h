// Writes generated C++ sources.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// "const uint8_t name[] = {...};" with sixteen bytes a line.
void WriteByteArray(std::ostream& out, std::string_view name, std::span<const uint8_t> bytes);
// Writes `text` to `path`; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::string& text);
