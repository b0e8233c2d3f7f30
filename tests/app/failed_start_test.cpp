// A start-up that fails (a required file missing or damaged, no player
// model that loads) keeps the user's config.cfg, says why on the terminal
// and ends with a non-zero status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "fuzz/harness/fuzz_game.h"
#include "game/gameform.h"
#include "platform/text_codec.h"
#include "test_data_dir.h"

namespace {

using testing_support::TestDataDir;
namespace fs = std::filesystem;

const char kUserConfig[] = "bind Q p1fire\r\np1name Mine\r\nfraglimit 25\r\n";

// The built text.jpg (45 KB) with its frame header claiming 65000x65000.
std::string HugeTexture() {
  return fuzz::ClaimJpegSize(fuzz::ReadBytes(KB_BUILD_DIR "/baseru/system/text.jpg"), 65000);
}

struct FailedStartCase {
  const char* name;
  const char* leave_out;  // relative to baseru/
  void (*spoil)(const TestDataDir& dir);
  const char* message;  // UTF-8, the start of the console line
};
void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.name; }

void Nothing(const TestDataDir&) {}
void HugeTextJpg(const TestDataDir& dir) { dir.Write("system/text.jpg", HugeTexture()); }
void EmptyModelsFolder(const TestDataDir& dir) { fs::create_directories(dir.Path("models")); }
void OnlyBrokenModels(const TestDataDir& dir) {
  fs::create_directories(dir.Path("models/broken"));
  dir.Write("models/broken/broken.kmd", "[main]\r\nwalkx=forty\r\n");
}

const FailedStartCase kFailedStarts[] = {
    {"NoGraphDx", "system/graph.dx", Nothing, "Нет такого файла: graph.dx. Выход."},
    {"NoTextJpg", "system/text.jpg", Nothing, "Нет такого файла: text.jpg. Выход."},
    {"NoSndDx", "system/snd.dx", Nothing, "Нет такого файла: snd.dx. Выход."},
    {"HugeTextJpg", "system/text.jpg", HugeTextJpg, "Файл повреждён: text.jpg"},
    {"NoModelsFolder", "models", Nothing, "Нет моделей игроков в папке "},
    {"EmptyModelsFolder", "models", EmptyModelsFolder, "Нет моделей игроков в папке "},
    {"NoModelLoads", "models", OnlyBrokenModels, "Нет ни одной исправной модели игрока в папке "},
};

class FailedStart : public testing::TestWithParam<FailedStartCase> {};

TEST_P(FailedStart, KeepsTheUsersConfigAndSaysWhy) {
  const FailedStartCase& c = GetParam();
  TestDataDir dir({c.leave_out, "config.cfg"});
  dir.Write("config.cfg", kUserConfig);
  c.spoil(dir);
  platform::HeadlessBackend backend;
  {
    game::TGameform g(backend, dir.Root());
    EXPECT_FALSE(app::FormCreate(g, {}));
    EXPECT_TRUE(g.quit_requested);
    app::FormDestroy(g);
  }
  EXPECT_EQ(dir.Read("config.cfg"), kUserConfig);
  const std::string log = dir.Read("conlog.txt");
  EXPECT_NE(log.find(platform::Cp1251(c.message)), std::string::npos) << log;
  if (std::string(c.leave_out) == "models") {
    EXPECT_NE(log.find(dir.Path("models")), std::string::npos) << "the folder is named";
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, FailedStart, testing::ValuesIn(kFailedStarts),
                         [](const testing::TestParamInfo<FailedStartCase>& info) {
                           return info.param.name;
                         });

// The same start-up, with a broken first model but a good second one: both
// players wear a model that loads, and the settings name it.
TEST(StartUp, ABrokenFirstModelFallsBackToOneThatLoads) {
  TestDataDir dir({"models"});
  const fs::path built = fs::path(KB_BUILD_DIR) / "baseru" / "models" / "grunt";
  fs::create_directories(dir.Path("models"));
  fs::create_directory_symlink(built, dir.Path("models/grunt"));
  fs::create_directories(dir.Path("models/aaa"));
  dir.Write("models/aaa/aaa.kmd", "[main]\r\nwalkx=forty\r\n");
  platform::HeadlessBackend backend;
  game::TGameform g(backend, dir.Root());
  ASSERT_TRUE(app::FormCreate(g, {}));
  ASSERT_EQ(g.ModelList.at(0), "aaa-aaa");
  EXPECT_EQ(g.ModelList.at(g.settings.p1model), "grunt-grunt");
  EXPECT_EQ(g.ModelList.at(g.settings.p2model), "grunt-grunt");
  EXPECT_EQ(g.models[1].index, g.settings.p1model);
  EXPECT_GT(g.images.Find("pl1walk")->Width(), 0);
  EXPECT_FALSE(g.quit_requested);
}

// The real program, started from a folder without graph.dx: the reason on
// standard error in UTF-8, a non-zero status, and the config kept.
TEST(StartUp, TheProgramSaysWhyOnTheTerminalAndFails) {
  TestDataDir dir({"system/graph.dx", "config.cfg"});
  dir.Write("config.cfg", kUserConfig);
  const fs::path program = fs::path(dir.Root()) / "klatsboy";
  fs::copy_file(fs::path(KB_BUILD_DIR) / "klatsboy", program);
  const std::string command =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_NE(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("klatsboy: Нет такого файла: graph.dx. Выход."), std::string::npos)
      << output;
  EXPECT_EQ(dir.Read("config.cfg"), kUserConfig);
}

}  // namespace
