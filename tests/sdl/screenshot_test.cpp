#include "platform/sdl/pictures_folder.h"
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/png/png_image.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  return moment;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A home folder of its own for each test, removed afterwards.
class HomeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-home-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so it needs the string's own buffer, and
    // home can be set only after it.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }

  // "~" at the start of `text` or after a quote stands for the home folder.
  std::string Expand(std::string text) const {
    for (size_t at = 0; (at = text.find('~', at)) != std::string::npos;) {
      text.replace(at, 1, home.string());
      // Steps over the path just put in, so a ~ inside it is not replaced again.
      at += home.string().size();
    }
    return text;
  }

  fs::path home;
};

TEST(ScreenshotName, IsTheDateAndTimeWithACountForLaterTries) {
  const std::tm moment = Moment(2026, 12, 22, 12, 34, 56);
  EXPECT_EQ(ScreenshotName(moment, 1), "corvane-2026-12-22-12-34-56.png");
  EXPECT_EQ(ScreenshotName(moment, 2), "corvane-2026-12-22-12-34-56-2.png");
  EXPECT_EQ(ScreenshotName(moment, 12), "corvane-2026-12-22-12-34-56-12.png");
  EXPECT_EQ(ScreenshotName(Moment(2027, 1, 5, 7, 8, 9), 1), "corvane-2027-01-05-07-08-09.png");
}

// An empty config_home stands for a variable that is not set, when ~/.config is looked in. A null
// user_dirs_in writes no file, and user_dirs is then not used.
struct FolderCase {
  const char* what;
  std::vector<const char*> folders;  // made under the home folder
  const char* user_dirs_in;          // the folder that holds user-dirs.dirs, or none
  const char* user_dirs;
  const char* config_home;  // XDG_CONFIG_HOME
  const char* expected;     // under the home folder; "." is the current folder
};

// GoogleTest finds this by its name and argument type when it prints a case; without it a failure
// would show the struct's bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.what;
}

// The last assignment in the file counts, but its folder has to exist; otherwise ~/Pictures is
// tried, then the current folder. Once the escapes of C++ and of the file are undone, the row with
// escaped quotes names the folder My "Shots".
const FolderCase FolderCases[] = {
    {"user-dirs first",
     {"Bilder", "Pictures"},
     "~/.config",
     "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "",
     "Bilder"},
    {"an absolute folder", {"Shots"}, "~/.config", "XDG_PICTURES_DIR=\"~/Shots\"\n", "", "Shots"},
    {"escaped quotes and blanks",
     {"My \"Shots\""},
     "~/.config",
     "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n",
     "",
     "My \"Shots\""},
    {"the last assignment",
     {"Old", "New"},
     "~/.config",
     "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
     "",
     "New"},
    {"an indented line",
     {"Shots"},
     "~/.config",
     "  XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
     "",
     "Shots"},
    {"the home folder itself", {}, "~/.config", "XDG_PICTURES_DIR=\"$HOME/\"\n", "", ""},
    {"XDG_CONFIG_HOME",
     {"Shots", "Other"},
     "~/xdg",
     "XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
     "~/xdg",
     "Shots"},
    {"a relative XDG_CONFIG_HOME is not looked at",
     {"Shots", "Pictures"},
     "xdg",
     "XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
     "xdg",
     "Pictures"},
    {"a folder that is not there",
     {"Pictures"},
     "~/.config",
     "XDG_PICTURES_DIR=\"$HOME/Gone\"\n",
     "",
     "Pictures"},
    {"a commented line",
     {"Shots", "Pictures"},
     "~/.config",
     "# XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
     "",
     "Pictures"},
    {"a relative path",
     {"Shots", "Pictures"},
     "~/.config",
     "XDG_PICTURES_DIR=\"Shots\"\n",
     "",
     "Pictures"},
    {"an unclosed quote",
     {"Shots", "Pictures"},
     "~/.config",
     "XDG_PICTURES_DIR=\"$HOME/Shots\n",
     "",
     "Pictures"},
    {"another folder's line",
     {"Shots", "Pictures"},
     "~/.config",
     "XDG_DOWNLOAD_DIR=\"$HOME/Shots\"\n",
     "",
     "Pictures"},
    {"no user-dirs", {"Pictures"}, nullptr, "", "", "Pictures"},
    {"neither", {"Shots"}, "~/.config", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", "", "."},
};

class PicturesFolderChoice : public HomeFolder, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PicturesFolderChoice, FollowsUserDirsThenPicturesThenTheCurrentFolder) {
  const FolderCase& c = GetParam();
  for (const char* folder : c.folders) fs::create_directories(home / folder);
  if (c.user_dirs_in != nullptr) {
    const std::string place = Expand(c.user_dirs_in);
    const fs::path folder = fs::path(place).is_absolute() ? fs::path(place) : home / place;
    fs::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // PicturesFolder reads it.
    std::ofstream(folder / "user-dirs.dirs") << Expand(c.user_dirs);
  }
  const fs::path chosen = PicturesFolder(home.string(), Expand(c.config_home));
  // canonical would turn "." into a full path, so that fallback is compared as written. For the
  // others it evens out a trailing slash, as in $HOME/, and links in the temporary path; both
  // folders must exist for it.
  if (std::string_view(c.expected) == ".") {
    EXPECT_EQ(chosen, fs::path("."));
  } else {
    EXPECT_EQ(fs::canonical(chosen), fs::canonical(home / c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PicturesFolderChoice, ::testing::ValuesIn(FolderCases),
                         [](const auto& info) { return CaseName(info.param.what); });

// What another program may leave as user-dirs.dirs is read without waiting or growing, and passed
// over for ~/Pictures.
TEST_F(HomeFolder, AUserDirsThatIsNoSmallFileIsPassedOver) {
  fs::create_directories(home / "Pictures");
  fs::create_directories(home / ".config");
  const fs::path user_dirs = home / ".config" / "user-dirs.dirs";
  const struct {
    const char* name;
    void (*make)(const fs::path&);
  } cases[] = {
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a huge file", [](const fs::path& f) {
         std::ofstream(f) << std::string(100000, '#') << "\nXDG_PICTURES_DIR=\"$HOME\"\n";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(user_dirs);
    c.make(user_dirs);
    EXPECT_EQ(PicturesFolder(home.string(), ""), home / "Pictures");
  }
}

TEST(PicturesFolderWithoutHome, IsTheCurrentFolder) {
  EXPECT_EQ(PicturesFolder("", ""), fs::path("."));
}

class SavedScreenshot : public HomeFolder {
 protected:
  void SetUp() override {
    HomeFolder::SetUp();
    for (size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = static_cast<uint8_t>(i % 16);
  }
  fs::path Named(int attempt) const { return home / ScreenshotName(moment, attempt); }

  const std::tm moment = Moment(2026, 12, 22, 12, 34, 56);
  std::unique_ptr<Framebuffer> pixels = std::make_unique<Framebuffer>();
  std::string error;
};

TEST_F(SavedScreenshot, IsTheScreenAsAPaletteImage) {
  const std::optional<fs::path> saved = SaveScreenshot(*pixels, home, moment, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(*saved, Named(1));
  const std::optional<Framebuffer> read = ReadScreenPng(saved->string());
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read == *pixels);
}

TEST_F(SavedScreenshot, NeverReplacesAFile) {
  std::ofstream(Named(1)) << "a picture of the player's";
  std::ofstream(Named(2)) << "another";
  // Names 1 and 2 are taken, so the first save gets 3; the second, with the same moment, finds
  // that one taken too and gets 4.
  ASSERT_EQ(SaveScreenshot(*pixels, home, moment, error), Named(3)) << error;
  ASSERT_EQ(SaveScreenshot(*pixels, home, moment, error), Named(4)) << error;
  EXPECT_EQ(Contents(Named(1)), "a picture of the player's");
  EXPECT_EQ(Contents(Named(2)), "another");
  EXPECT_TRUE(ReadScreenPng(Named(3).string()));
}

TEST_F(SavedScreenshot, InAFolderThatIsNotThereFailsAndWritesNothing) {
  const fs::path gone = home / "gone";
  EXPECT_FALSE(SaveScreenshot(*pixels, gone, moment, error));
  EXPECT_NE(error.find(gone.string()), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(gone));
}

// A disk that fills up under the picture (a file size limit stands in for it): the reason is
// said, by the caller alone (libpng says nothing of its own), and neither the picture nor its
// temporary file is left.
TEST_F(SavedScreenshot, OnAFullDiskSaysWhyAndLeavesNothing) {
  // Pixels that hardly compress: the disk fills while libpng writes, not at the last flush.
  for (size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = static_cast<uint8_t>(i * i >> 7);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const rlimit small{1024, before.rlim_max};
  void (*const previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  testing::internal::CaptureStderr();
  const std::optional<fs::path> saved = SaveScreenshot(*pixels, home, moment, error);
  const std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(said, "");
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, "cannot write " + Named(1).string() + ": File too large");
  EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
