#include "platform/png/whole_file.h"

#include <cerrno>
#include <string>

#include "platform/png/new_file.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

// A new file beside `path`, hidden while it is written: ".NAME.part", ".NAME.part2", ...
std::FILE* CreateBeside(const fs::path& path, fs::path& temporary, std::error_code& error) {
  for (int attempt = 1; attempt <= 100; ++attempt) {
    // Put together as a path: Windows names it in UTF-16, whatever the file's name.
    fs::path name = ".";
    name += path.filename();
    name += ".part";
    if (attempt > 1) name += std::to_string(attempt);
    temporary = path.parent_path() / name;
    if (std::FILE* file = CreateNewFile(temporary)) return file;
    if (errno != EEXIST) break;
  }
  error = LastError();
  return nullptr;
}

// The written file takes its name. Keeping what is there, a hard link takes the name only if it
// is free; where the file system has none, the name is checked first.
std::error_code Settle(const fs::path& temporary, const fs::path& path, ExistingFile existing) {
  std::error_code error;
  if (existing == ExistingFile::Replace) {
    fs::rename(temporary, path, error);
    return error;
  }
  fs::create_hard_link(temporary, path, error);
  if (!error) {
    fs::remove(temporary, error);
    return {};
  }
  if (error == std::errc::file_exists) return error;
  if (fs::exists(fs::symlink_status(path, error))) return make_error_code(std::errc::file_exists);
  fs::rename(temporary, path, error);
  return error;
}

}  // namespace

std::error_code WriteWholeFile(const fs::path& path, ExistingFile existing,
                               const std::function<bool(std::FILE*)>& write) {
  fs::path temporary;
  std::error_code error;
  std::FILE* file = CreateBeside(path, temporary, error);
  if (file == nullptr) return error;
  errno = 0;
  const bool written = write(file);
  if (!written) error = LastError();
  errno = 0;
  if (std::fclose(file) != 0 && written) error = LastError();
  if (!error) error = Settle(temporary, path, existing);
  std::error_code ignored;
  if (error) fs::remove(temporary, ignored);
  return error;
}
