// Fuzz target: the .dx collection readers.  The input is read both as a
// picture file and as a sound file; the pictures a read accepts are set up
// as the picture collection does it and every pattern is drawn, plain and
// rotated, onto a back surface.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/dx_file.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "platform/surface.h"

namespace fuzz {

class DxTarget {
 public:
  // Bounds the drawing loop in Draw: k runs from -1 to at most 64, so up to 66 indices per
  // picture.
  static constexpr int kMaxPatterns = 64;

  // A refusal by the picture parser does not end the run: the same bytes still go to the sound
  // parser. Returns "" when every check held.
  std::string Run(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<platform::DxPicture> pictures;
    if (platform::ParsePictureData(data, size, &pictures, &error)) {
      for (platform::DxPicture& record : pictures) {
        std::string why = Draw(record);
        if (!why.empty()) return why;
      }
    } else if (error.empty()) {
      return "a picture file refused without a reason";
    }
    std::vector<platform::DxSound> sounds;
    if (platform::ParseSoundData(data, size, &sounds, &error)) {
      // Declared before the list, which keeps a pointer to it, so the device is destroyed last.
      platform::RecordingAudioDevice device;
      platform::SoundList list(&device);
      for (platform::DxSound& record : sounds)
        list.Add(record.name).SetWave(std::move(record.wave));
      list.Restore();
      for (int i = 0; i < list.Count(); ++i) list.Play(list.ByIndex(i));
      // Each sound is played exactly once, so the device must have recorded as many plays as the
      // file had sounds.
      if (device.Played().size() != sounds.size()) return "a sound did not play";
    } else if (error.empty()) {
      return "a sound file refused without a reason";
    }
    return "";
  }

 private:
  // Moves the pixels out of the record, so a record can be drawn only once.
  std::string Draw(platform::DxPicture& record) {
    // The cast makes the product a size_t, so large sides are not multiplied as int.
    if (record.pixels.size() != static_cast<size_t>(record.width) * record.height)
      return "picture pixels do not match its size";
    platform::Picture picture(record.name);
    picture.SetImage(record.width, record.height, std::move(record.pixels));
    picture.SetPatternSize(record.pattern_width, record.pattern_height);
    picture.SetSkip(record.skip_width, record.skip_height);
    picture.SetTransparent(record.transparent);
    picture.SetTransparentColor(record.transparent_color);
    picture.Restore();
    const int count = picture.PatternCount();
    if (count < 0) return "negative pattern count";
    // Goes one index below the first pattern and one past the last: with a count of 3, k is -1, 0,
    // 1, 2, 3.
    for (int k = -1; k <= std::min(count, kMaxPatterns); ++k) {
      int x = 0, y = 0;
      if (picture.PatternOrigin(k, &x, &y) &&
          (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()))
        return "pattern origin outside the picture";
      // The position drifts up and left with k, from (307, 205) at -1 to (-148, -120) at 64, so
      // high patterns also start at negative coordinates.
      platform::DrawSprite(surface_, picture, 300 - 7 * k, 200 - 5 * k, k);
      platform::DrawSpriteRotated(surface_, picture, 320, 240, 40 + k, 23, k, 0.5, 0.5, 37 * k);
      platform::DrawSpriteRotatedBlend(surface_, picture, -5, 470, 10, 10, k, 0.2, 0.9, 64, 128);
    }
    return "";
  }

  platform::Surface surface_;
};

}  // namespace fuzz
