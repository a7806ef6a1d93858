/*
 * Formats bytes as C++ array source and puts finished text on disk.
 */
#include "image_generator/source_writer.h"

#include <fstream>
#include <iomanip>
#include <stdexcept>

void WriteByteArray(std::ostream& out, std::string_view name, std::span<const uint8_t> bytes) {
  out << "const uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The int conversion prints 10 as 0a rather than as a character.
    out << (i % 16 == 0 ? "\n   " : "") << " 0x" << std::hex << std::setw(2) << std::setfill('0')
        << int{bytes[i]} << std::dec << ",";
  }
  out << "\n};\n";
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes, so the check below also sees a late write error.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}
