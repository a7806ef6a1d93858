#include "platform/sdl/window_settings.h"
#include "platform/os/config_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "support/case_names.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(ConfigFolder, IsAnAbsoluteXdgConfigHomeElseDotConfigInTheHomeFolder) {
  EXPECT_EQ(ConfigFolder("/home/ann", "/srv/conf"), fs::path("/srv/conf"));
  EXPECT_EQ(ConfigFolder("/home/ann", ""), fs::path("/home/ann/.config"));
  EXPECT_EQ(ConfigFolder("/home/ann", "relative/conf"), fs::path("/home/ann/.config"));
  EXPECT_EQ(ConfigFolder("", ""), fs::path());
  EXPECT_EQ(SettingsFile("/home/ann/.config"), fs::path("/home/ann/.config/corvane/window.conf"));
  EXPECT_EQ(SettingsFile(fs::path()), fs::path());
}

TEST(WindowSettings, ReadBackAsTheyWereWritten) {
  for (const WindowSettings& settings :
       {WindowSettings{}, WindowSettings{true, 3, true}, WindowSettings{false, 1, true}}) {
    EXPECT_EQ(ParseSettings(FormatSettings(settings)), settings) << FormatSettings(settings);
  }
  // A file edited on Windows, and one that leaves some settings out.
  EXPECT_EQ(ParseSettings("# corvane window settings 1\r\nmute yes\r\n"),
            (WindowSettings{false, 0, true}));
}

struct DamagedCase {
  const char* name;
  std::string_view text;
};

const DamagedCase DamagedCases[] = {
    {"empty", ""},
    {"another program's", "[window]\nfullscreen=true\n"},
    {"a later format", "# corvane window settings 2\nfullscreen no\n"},
    {"an unknown setting", "# corvane window settings 1\ncolour red\n"},
    {"a flag neither yes nor no", "# corvane window settings 1\nmute maybe\n"},
    {"a scale not a number", "# corvane window settings 1\nscale two\n"},
    {"a negative scale", "# corvane window settings 1\nscale -1\n"},
    {"a huge scale", "# corvane window settings 1\nscale 99999999999\n"},
    {"two spaces", "# corvane window settings 1\nscale  2\n"},
    {"a line without a value", "# corvane window settings 1\nmute\n"},
    {"a nul byte", "# corvane window settings 1\nmute no\0\n"sv},
};

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, AreRefused) {
  EXPECT_EQ(ParseSettings(GetParam().text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(WindowSettings, DamagedSettings, ::testing::ValuesIn(DamagedCases),
                         ByName);

// A settings folder of its own for each test, removed afterwards.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-config-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = SettingsFile(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder, file;
};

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
  ASSERT_TRUE(SaveSettings(file, {false, 3, true}, why)) << why;
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{false, 3, true}));
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolder, ADamagedOrForeignFileIsSaidAndGivesTheDefaults) {
  for (const std::string& text : {std::string("# corvane window settings 1\nmute perhaps\n"),
                                  std::string(5000, 'x'), std::string("\x89PNG\r\n")}) {
    Write(file, text);
    std::string complaint;
    EXPECT_EQ(LoadSettings(file, complaint), WindowSettings{});
    EXPECT_NE(complaint.find(file.string()), std::string::npos) << complaint;
  }
}

TEST_F(SettingsFolder, AFolderInTheFilesPlaceCannotBeReadNorReplaced) {
  fs::create_directories(file);
  std::string complaint, why;
  EXPECT_EQ(LoadSettings(file, complaint), WindowSettings{});
  EXPECT_NE(complaint, "");
  EXPECT_FALSE(SaveSettings(file, {true, 1, true}, why));
  EXPECT_NE(why.find(file.string()), std::string::npos) << why;
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolder, AWriteThatFailsKeepsTheOldFileWhole) {
  std::string why, complaint;
  ASSERT_TRUE(SaveSettings(file, {true, 2, true}, why)) << why;
  // The temporary file's name taken by a folder: even root cannot write there.
  const fs::path temporary = file.string() + ".new-" + std::to_string(getpid());
  fs::create_directory(temporary);
  EXPECT_FALSE(SaveSettings(file, {false, 1, false}, why));
  EXPECT_NE(why.find(temporary.string()), std::string::npos) << why;
  EXPECT_EQ(LoadSettings(file, complaint), (WindowSettings{true, 2, true}));
  EXPECT_EQ(complaint, "");
}

}  // namespace
