// The file `corvane --record` writes: a new file, or a pipe, a terminal or another device that
// takes a stream. An existing file is never replaced, truncated or written into, whether it is
// named directly or through a link, and a game that never opened its window leaves no file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class RecordingFile {
 public:
  RecordingFile() = default;
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // False, with why in `error`, when `path` cannot take the recording. A pipe without a reader
  // is waited on, which is said on the standard error first.
  bool Open(const std::string& path, std::string& error);
  std::FILE* File() const { return file_; }
  // The first failed write: said once on the standard error with the reason; a file keeps only
  // its first `whole_bytes`, its whole lines.
  void Failed(int error, int64_t whole_bytes);
  // The run ended without a window: a file this run made goes again.
  void Discard();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool created_ = false;
};
