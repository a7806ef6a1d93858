#include "platform/sdl/window_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "support/case_names.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

// The parent folder is made first because an ofstream creates a file but not its folder. The
// stream is a temporary, so the text is flushed and the file closed by the end of that statement,
// before a test loads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(ConfigFolder, IsAnAbsoluteXdgConfigHomeElseDotConfigInAnAbsoluteHomeFolder) {
  EXPECT_EQ(ConfigFolder("/home/ann", "/srv/conf"), fs::path("/srv/conf"));
  EXPECT_EQ(ConfigFolder("/home/ann", ""), fs::path("/home/ann/.config"));
  EXPECT_EQ(ConfigFolder("/home/ann", "relative/conf"), fs::path("/home/ann/.config"));
  EXPECT_EQ(ConfigFolder("", ""), fs::path());
  // A relative home folder would be wherever the game was started from.
  EXPECT_EQ(ConfigFolder("ann", ""), fs::path());
  EXPECT_EQ(ConfigFolder("ann", "/srv/conf"), fs::path("/srv/conf"));
  EXPECT_EQ(SettingsFile("/home/ann/.config"), fs::path("/home/ann/.config/corvane/window.conf"));
  EXPECT_EQ(SettingsFile(fs::path()), fs::path());
}

TEST(PlayersHome, IsAnAbsoluteHomeElseTheUserDatabasesOne) {
  const char* saved = std::getenv("HOME");
  const std::string home = saved != nullptr ? saved : "";
  setenv("HOME", "/srv/ann", 1);
  EXPECT_EQ(PlayersHome(), fs::path("/srv/ann"));
  for (const char* value : {"", "relative/ann"}) {
    setenv("HOME", value, 1);
    const fs::path found = PlayersHome();
    EXPECT_TRUE(found.empty() || found.is_absolute()) << found;
  }
  unsetenv("HOME");
  EXPECT_TRUE(PlayersHome().empty() || PlayersHome().is_absolute());
  if (saved != nullptr) setenv("HOME", home.c_str(), 1);
}

TEST(WindowSettings, ReadBackAsTheyWereWritten) {
  for (const WindowSettings& settings :
       {WindowSettings{}, WindowSettings{true, 3, true}, WindowSettings{false, 1, true, true}}) {
    EXPECT_EQ(ParseSettings(FormatSettings(settings)), settings) << FormatSettings(settings);
  }
}

// A file as a player may have written it, and what is read of it.
struct HandWrittenCase {
  const char* name;
  std::string_view text;
  std::optional<WindowSettings> read;
  int bad_line;  // the first line of ours not understood, or 0
};

constexpr WindowSettings Muted{false, 0, true};

const HandWrittenCase HandWrittenCases[] = {
    {"empty", "", WindowSettings{}, 0},
    {"edited on Windows", "# corvane window settings 1\r\nmute yes\r\n", Muted, 0},
    {"a byte order mark", "\xEF\xBB\xBFmute yes\n", Muted, 0},
    {"blank lines and comments", "\n# mine\n\n  # indented\nmute yes\n\n", Muted, 0},
    {"blanks around the words", "\t scale \t 2  \nmute\tyes\n", WindowSettings{false, 2, true}, 0},
    {"no last line feed", "fullscreen yes", WindowSettings{true, 0, false}, 0},
    {"a later version's setting", "colour red\nmute yes\n", Muted, 0},
    {"speech alone", "speak yes\n", WindowSettings{false, 0, false, true}, 0},
    {"a later version's header", "# corvane window settings 2\nmute yes\n", Muted, 0},
    {"the last of one setting counts", "mute yes\nmute no\n", WindowSettings{}, 0},
    {"a flag neither yes nor no", "mute maybe\nscale 2\n", WindowSettings{false, 2, false}, 1},
    {"a scale not a number", "mute yes\nscale two\n", Muted, 2},
    {"a negative scale", "scale -1\n", WindowSettings{}, 1},
    {"a huge scale", "scale 99999999999\n", WindowSettings{}, 1},
    {"a setting without a value", "mute\n", WindowSettings{}, 1},
    {"a nul byte", "mute yes\nfullscreen yes\0\n"sv, Muted, 2},
    {"the first of two bad lines", "mute no\nscale x\nmute x\n", WindowSettings{}, 2},
    {"another program's", "[window]\nfullscreen=true\n", std::nullopt, 0},
    {"a picture", "\x89PNG\r\n\x1a\n", std::nullopt, 0},
};

class HandWrittenSettings : public ::testing::TestWithParam<HandWrittenCase> {};

TEST_P(HandWrittenSettings, AreReadAsGenerouslyAsTheyCanBe) {
  const HandWrittenCase& c = GetParam();
  int bad_line = -1;
  EXPECT_EQ(ParseSettings(c.text, &bad_line), c.read);
  EXPECT_EQ(bad_line, c.bad_line);
}

INSTANTIATE_TEST_SUITE_P(WindowSettings, HandWrittenSettings,
                         ::testing::ValuesIn(HandWrittenCases), ByName);

// A settings folder of its own for each test, removed afterwards.
class SettingsFolder : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real folder name. The settings file is only named here, not made: each test starts without it
  // and without its parent folder.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-config-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = SettingsFile(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder, file;
};

// A missing file is no error, so the complaint stays empty, unlike for a damaged one.
TEST_F(SettingsFolder, NoFileGivesTheDefaultsQuietly) {
  std::string complaint;
  EXPECT_EQ(LoadSettings(file, complaint), WindowSettings{});
  EXPECT_EQ(complaint, "");
}

TEST_F(SettingsFolder, ASavedFileIsMadeWithItsFolderAndReadAtTheNextStart) {
  std::string why, complaint;
  ASSERT_TRUE(SaveSettings(file, {true, 2, false}, why)) << why;
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{true, 2, false}));
  EXPECT_EQ(complaint, "");
  // The second save goes over an existing file and changes all three values, so a stale file
  // cannot pass.
  ASSERT_TRUE(SaveSettings(file, {false, 3, true}, why)) << why;
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{false, 3, true}));
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolder, AForeignOrHalfUnderstoodFileIsSaidNamingTheFile) {
  const struct {
    std::string text;
    WindowSettings read;
    const char* said;
  } cases[] = {
      {"mute perhaps\nfullscreen yes\n", {true, 0, false}, ": line 1 is not understood"},
      {std::string(5000, '#'), {}, " is larger than 4096 bytes"},
      {"\x89PNG\r\n", {}, " is damaged or not ours; the defaults are used"},
  };
  for (const auto& c : cases) {
    Write(file, c.text);
    std::string complaint;
    EXPECT_EQ(LoadSettings(file, complaint), c.read);
    EXPECT_TRUE(complaint.starts_with(file.string() + c.said)) << complaint;
  }
}

// Whatever stands in the file's place and is no file of settings: read without waiting or
// growing, and never replaced.
TEST_F(SettingsFolder, ALinkToADeviceAPipeOrAFolderIsNeitherReadNorReplaced) {
  const struct {
    const char* name;
    void (*make)(const fs::path&);
    const char* said;
  } cases[] = {
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       " is not a regular file"},
      {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       " is not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, " is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(file.parent_path());
    c.make(file);
    const fs::file_type made = fs::symlink_status(file).type();
    std::string complaint, why;
    EXPECT_EQ(LoadSettings(file, complaint), WindowSettings{});
    EXPECT_EQ(complaint, file.string() + c.said + "; the window's settings start afresh");
    EXPECT_FALSE(SaveSettings(file, {true, 1, true}, why));
    EXPECT_EQ(why, file.string() + c.said);
    EXPECT_EQ(fs::symlink_status(file).type(), made);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
  }
}

TEST_F(SettingsFolder, ALinkIsWrittenThroughAndStaysALink) {
  const fs::path dotfiles = folder / "dotfiles" / "window.conf";
  Write(dotfiles, "mute yes\n");
  fs::create_directories(file.parent_path());
  fs::create_symlink("../dotfiles/window.conf", file);
  std::string why, complaint;
  EXPECT_EQ(LoadSettings(file, complaint), Muted);
  ASSERT_TRUE(SaveSettings(file, {true, 2, false}, why)) << why;
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(LoadSettings(dotfiles, complaint), (WindowSettings{true, 2, false}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles.parent_path()), fs::directory_iterator()),
            1);
  // A link to a file not there yet makes it.
  fs::remove(dotfiles);
  ASSERT_TRUE(SaveSettings(file, {false, 3, true}, why)) << why;
  EXPECT_EQ(LoadSettings(dotfiles, complaint), (WindowSettings{false, 3, true}));
}

TEST_F(SettingsFolder, AReadOnlyFileIsLeftAloneAndSaid) {
  Write(file, "mute yes\n");
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string why, complaint;
  EXPECT_FALSE(SaveSettings(file, {true, 2, false}, why));
  EXPECT_EQ(why, file.string() + " is read-only; it is left as it is");
  EXPECT_EQ(LoadSettings(file, complaint), Muted);
}

TEST_F(SettingsFolder, AFolderThatCannotBeMadeIsSaidWithItsReason) {
  Write(folder / "corvane", "a file where the folder goes");
  std::string why;
  EXPECT_FALSE(SaveSettings(file, {true, 2, false}, why));
  EXPECT_TRUE(why.starts_with("cannot make the folder " + file.parent_path().string() + " for " +
                              file.string() + ": "))
      << why;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A full disk and the limit of file sizes fail the write alike: said with the reason, the old file
// whole, no temporary file left.
TEST_F(SettingsFolder, AWriteThatFailsKeepsTheOldFileWholeAndSaysWhy) {
  std::string why, complaint;
  ASSERT_TRUE(SaveSettings(file, {true, 2, true}, why)) << why;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  const bool saved_settings = SaveSettings(file, {false, 1, false}, why);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved_settings);
  EXPECT_EQ(why, "cannot write " + file.string() + ": " + std::strerror(EFBIG));
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{true, 2, true}));
  EXPECT_EQ(complaint, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  // The temporary file's name taken by a folder: even root cannot write there.
  const fs::path temporary = file.string() + ".new-" + std::to_string(getpid());
  fs::create_directory(temporary);
  EXPECT_FALSE(SaveSettings(file, {false, 1, false}, why));
  EXPECT_EQ(why, "cannot write " + file.string() + ": " + std::strerror(EISDIR));
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{true, 2, true}));
}

}  // namespace
