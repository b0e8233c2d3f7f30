// Demo files (.kdm): recording, listing and frame-by-frame replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/world/random_tables.h"

namespace game {
class TGameform;
}

namespace world {

constexpr int kDemoHeaderSize = 336;
constexpr int kDemoTablesSize = kRandomTablesSize;
constexpr int kDemoRecordSize = 10;
constexpr int kDemoFrameSize = 2 * kDemoRecordSize;

// Event bits of EventFlags1/2 and of a record's x field.
constexpr uint16_t kEventFragLost = 1 << 12;
constexpr uint16_t kEventFragGained = 1 << 13;
constexpr uint16_t kEventFired = 1 << 14;
constexpr uint16_t kEventWalking = 1 << 15;
// Bit 15 of a record's y field: 256 is added to the angle byte.
constexpr uint16_t kAngleHigh = 1 << 15;
// Weapons a record may name: 0 .. kRecordWeapons - 1.
constexpr uint8_t kRecordWeapons = 10;

struct DemoHeader {
  std::string map;      // MapList entry, at most 150 characters
  std::string p1name;   // at most 21
  std::string p2name;   // at most 21
  std::string p1model;  // ModelList entry, at most 50
  std::string p2model;  // at most 50
  uint8_t bot = 0;      // player 1 was driven by the bot
};

struct DemoRecord {
  uint16_t x = 0;  // low 12 bits x, high 4 bits events
  uint16_t y = 0;  // low 15 bits y, bit 15 angle >= 256
  uint8_t angle = 0;
  uint8_t weapon = 0;
  int16_t health = 100;
  uint8_t armor = 0;
  bool operator==(const DemoRecord& o) const {
    return x == o.x && y == o.y && angle == o.angle && weapon == o.weapon && health == o.health &&
           armor == o.armor;
  }
};

// Demo state of one run: the open file, the records of the current frame
// and the header of the demo being replayed.
struct DemoState {
  DemoState() = default;
  DemoState(const DemoState&) = delete;
  DemoState& operator=(const DemoState&) = delete;
  ~DemoState();  // closes a file still open

  std::string RecordingName;  // non-empty exactly while recording
  std::FILE* file = nullptr;  // the one open demo file
  DemoRecord records[3];      // [1], [2]
  bool angle_high[3] = {};    // replay: add 256 to the recorded angle
  DemoHeader header;          // of the demo being replayed
  int64_t frames_read = 0;    // frames of this replay read so far
};

std::string EncodeDemoHeader(const DemoHeader& header);  // 336 bytes
bool DecodeDemoHeader(const uint8_t* data, size_t size, DemoHeader* header);
void EncodeDemoRecord(const DemoRecord& record, uint8_t out[kDemoRecordSize]);
DemoRecord DecodeDemoRecord(const uint8_t in[kDemoRecordSize]);
// Whether a record's bytes are as the live game writes them: a weapon that
// exists, an angle below 360 and the spare last byte zero.  A demo file is
// replayed whatever it holds; a network frame is accepted only when both of
// its records are.
bool IsLiveDemoRecord(const uint8_t in[kDemoRecordSize]);

// A recording name that stays a plain file name inside demos/: not empty,
// no path separators, not "..", no NUL or other control characters.
bool IsSafeDemoName(const std::string& name);
// baseru/demos/<name> (the home folder's when it has one), or empty when
// the name is not safe.
std::string DemoPath(const game::TGameform& g, const std::string& name);
// DemoPath of DemoList[DemoIndex], or empty when there is no such entry.
std::string SelectedDemoPath(const game::TGameform& g);

// Rebuilds DemoList from baseru/demos/*.kdm (name order); DemoIndex := 0.
void ListDemos(game::TGameform& g);
// Reads the header of DemoList[DemoIndex] for the replay menu.
bool ReadSelectedDemoHeader(game::TGameform& g, DemoHeader* header);
// StartMatch step 12: creates the file and writes the header and tables.
// An unsafe name or a file that cannot be written means no recording and a
// console line; the match goes on.
void CreateDemoFile(game::TGameform& g);
// A new file demos/<name>.kdm (a link planted at the name is replaced, not
// followed) with the head and the three random tables
// written and flushed, for a match's recording or a network client's.
// nullptr when it cannot be made or written, said on the notice line.
// The name has passed IsSafeDemoName.
std::FILE* CreateDemoWithHead(game::TGameform& g, const std::string& name, const DemoHeader& header,
                              const uint8_t* spawn, const uint8_t* death_anim,
                              const uint8_t* spread);
// "stoprecord" and the end of a match at a limit: closes the recording's
// file, clears RecordingName and RecordDemoName.
void StopRecording(game::TGameform& g);
// What a replay start is told.  The replay menu, the tools and the tests
// start a demo afresh; the replay controls restart the running one for a
// backward jump, silently.
struct ReplayStart {
  std::string demo;  // a DemoList entry: the file in demos/
  // A restart of the running replay from its first frame, which only the
  // world notices: the menus (but MapIndex, which names the map to load)
  // and the limits stay as they are, the console lines run without a
  // trace on the console, no sound plays, and a failure shows only as the
  // notice.
  bool silent = false;
};

// Called by the replay menu after it has set Replaying to 1, and by the
// replay controls.  A map not in MapList, or one that fails to load,
// returns to the main menu; a file shorter than its header and tables ends
// on the statistics screen.  A fresh start forgets the recording name
// typed in the new-game menu and sets the limits from the menu's.
void StartReplay(game::TGameform& g, const ReplayStart& start);
// The same replay start for a match streamed over the network: the header
// and the three tables (kDemoTablesSize bytes) come from the host, not a file.
void StartStreamReplay(game::TGameform& g, const DemoHeader& header,
                       const uint8_t tables[kDemoTablesSize]);
// Match frame step 1 while replaying.  At the end of the file (or inside a
// frame, with a console line) the replay ends on the statistics screen and
// the file is closed; the rest of that frame reuses the last records.
void ReadDemoFrame(game::TGameform& g);
// One frame's two records as read: event words and records.
void TakeDemoFrame(game::TGameform& g, const uint8_t frame[kDemoFrameSize]);
// Match frame step 5 while replaying.
void ApplyReplayControls(game::TGameform& g);
// Match frame step 12 while replaying.
void ApplyReplayFiring(game::TGameform& g);
// Match frame step 16: the frame's records from the players, then the
// event words are cleared and the health fields set to 100.
void BuildDemoFrame(game::TGameform& g, uint8_t frame[kDemoFrameSize]);
// Appends a built frame to the recording; every frame is flushed to disk.
void AppendDemoFrame(game::TGameform& g, const uint8_t frame[kDemoFrameSize]);
// Both, while recording.
void WriteDemoFrame(game::TGameform& g);
// Closes whatever demo file is open.
void CloseDemoFile(game::TGameform& g);

}  // namespace world
