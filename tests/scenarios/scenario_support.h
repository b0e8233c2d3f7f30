// Scenario support: plays the real game through the headless runner in a
// throwaway game folder (links to the built data plus a known config.cfg)
// and reads the runner's dump lines back by field name.
//
// Dump lines are the runner's own flat JSON: top-level numbers, then the
// objects "p1" and "p2" holding numbers and number arrays.  The reader
// below knows exactly that shape and nothing more.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../app/test_data_dir.h"
#include "app/runner.h"
#include "game/gameform.h"

namespace scenario {

// Virtual-key codes used by the scenarios.
enum Vk : int {
  kBackspace = 8,
  kEnter = 13,
  kShift = 16,
  kEsc = 27,
  kLeft = 37,
  kUp = 38,
  kRight = 39,
  kDown = 40,
  kF1 = 112,
  kF6 = 117,
  kF7 = 118,
  kTilde = 192,
  kP1Forward = 87,   // W
  kP1TurnLeft = 72,  // H
  kP1Fire = 74,      // J
};

// The configuration every scenario starts from, so that a config.cfg left
// in the build by someone's manual run cannot change the outcome.
inline const char* kTestConfig =
    "bind W p1goforward\r\nbind S p1goback\r\nbind H p1turnleft\r\nbind K p1turnright\r\n"
    "bind J p1fire\r\nbind U p1changeweapon\r\nbind LEFTARROW p2stepleft\r\n"
    "bind RIGHTARROW p2stepright\r\nbind UPARROW p2goforward\r\nbind DOWNARROW p2goback\r\n"
    "bind A p1stepleft\r\nbind D p1stepright\r\np1bot 0\r\np1name KILLER\r\np2name ROLLER\r\n"
    "gameinfo 1\r\np1cross 0\r\np2cross 1\r\nshowfps 0\r\nmsensitivity 10\r\n"
    "ksensitivity 5\r\nfraglimit 0\r\ntimelimit 0\r\nbgcolor 143146192\r\n"
    "gameinfocolor 000000000\r\n";

// The body of the object that follows `"key":{` in json, or "" if none.
inline std::string ObjectAfter(const std::string& json, const std::string& key) {
  const std::string tag = "\"" + key + "\":{";
  size_t at = json.find(tag);
  if (at == std::string::npos) return "";
  size_t end = json.find('}', at);
  return json.substr(at + tag.size(), end - at - tag.size());
}

// One dump line.
class Dump {
 public:
  Dump() = default;
  explicit Dump(std::string json) : json_(std::move(json)) {
    top_ = json_.substr(0, json_.find("\"p1\":"));
  }
  const std::string& Json() const { return json_; }
  bool HasPlayer(int n) const { return !ObjectAfter(json_, "p" + std::to_string(n)).empty(); }

  int64_t operator[](const std::string& key) const { return static_cast<int64_t>(Find(top_, key)); }
  // A number of player n (x, y, health, alive ...).
  double P(int n, const std::string& key) const {
    return Find(ObjectAfter(json_, "p" + std::to_string(n)), key);
  }
  int64_t PI(int n, const std::string& key) const { return static_cast<int64_t>(P(n, key)); }
  // Entry k of an array of player n (ammo, owned).
  int64_t PA(int n, const std::string& key, int k) const {
    const std::string body = ObjectAfter(json_, "p" + std::to_string(n));
    const std::string tag = "\"" + key + "\":[";
    size_t at = body.find(tag);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no array " << key << " in " << json_;
      return 0;
    }
    const char* p = body.c_str() + at + tag.size();
    for (int i = 0; i < k; ++i) {
      p = std::strchr(p, ',');
      if (!p) {
        ADD_FAILURE() << "no entry " << k << " of " << key << " in " << json_;
        return 0;
      }
      ++p;
    }
    return std::strtoll(p, nullptr, 10);
  }

 private:
  double Find(const std::string& body, const std::string& key) const {
    const std::string tag = "\"" + key + "\":";
    size_t at = body.find(tag);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no field " << key << " in " << json_;
      return 0;
    }
    return std::strtod(body.c_str() + at + tag.size(), nullptr);
  }
  std::string json_;
  std::string top_;
};

// The dumps of one run, found by the frame they were taken at.
struct RunResult {
  int status = 0;
  std::string error;
  std::vector<Dump> dumps;

  // The first dump taken at `frame`; fails the test when there is none.
  const Dump& At(int64_t frame) const {
    for (const Dump& d : dumps)
      if (d["frame"] == frame) return d;
    ADD_FAILURE() << "no dump at frame " << frame;
    static const Dump kEmpty("{}");
    return kEmpty;
  }
  const Dump& Last() const {
    if (dumps.empty()) {
      ADD_FAILURE() << "no dump at all";
      static const Dump kEmpty("{}");
      return kEmpty;
    }
    return dumps.back();
  }
};

// Script pieces.
inline std::string Line(int64_t frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}
// A key pressed and released within one frame (menus, console, match keys).
inline std::string Tap(int64_t frame, int vk) {
  return Line(frame, "key " + std::to_string(vk) + " down") +
         Line(frame, "key " + std::to_string(vk) + " up");
}
// The same key tapped `count` times in one frame (menu rows, list entries).
inline std::string Taps(int64_t frame, int vk, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += Tap(frame, vk);
  return s;
}
// Letters (upper case with Shift held), digits and spaces typed one key a
// frame from `frame` on; *next is the first frame after the typing.
inline std::string TypeText(int64_t frame, const std::string& text, int64_t* next = nullptr) {
  std::string script;
  for (char c : text) {
    const bool upper = c >= 'A' && c <= 'Z';
    const int vk = c == ' ' ? 32 : (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    if (upper) script += Line(frame, "key 16 down");
    script += Tap(frame, vk);
    if (upper) script += Line(frame, "key 16 up");
    ++frame;
  }
  if (next) *next = frame;
  return script;
}
// Dumps at every frame of [from, to].
inline std::string DumpEach(int64_t from, int64_t to) {
  std::string script;
  for (int64_t f = from; f <= to; ++f) script += Line(f, "dump");
  return script;
}

// A game folder of its own; each Play runs the game once in it, so a
// second Play sees what the first one wrote at shutdown.
class ScenarioGame {
 public:
  ScenarioGame() { dir_.Write("config.cfg", kTestConfig); }

  RunResult Play(const std::string& script, uint32_t seed = 1, int64_t frames = -1,
                 const std::function<void(game::TGameform&)>& on_frame = nullptr) const {
    RunResult result;
    std::vector<app::RunEvent> events;
    if (!app::ParseRunScript(script, &events, &result.error)) {
      ADD_FAILURE() << "bad script: " << result.error;
      result.status = 2;
      return result;
    }
    app::RunOptions options;
    options.base_dir = dir_.Root();
    options.seed = seed;
    options.frames = frames;
    std::ostringstream out;
    result.status = app::RunScript(options, events, out, &result.error, on_frame);
    EXPECT_EQ(result.status, 0) << result.error;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) result.dumps.emplace_back(line);
    return result;
  }

  const testing_support::TestDataDir& Dir() const { return dir_; }

 private:
  testing_support::TestDataDir dir_;
};

}  // namespace scenario
