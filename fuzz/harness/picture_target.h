// Fuzz target: a picture file (BMP or JPEG, as a model's pictures and
// text.jpg are).  The input is written to a scratch file and loaded with
// Picture::LoadFile; whatever size its header claims, the load must stay
// within the picture limits (the fuzz run's memory limit catches a decoder
// that allocates the claimed size first), and a picture that loads is
// restored and drawn pattern by pattern.
#pragma once

#include <algorithm>
#include <string>

#include "fuzz/harness/fuzz_game.h"
#include "platform/draw.h"
#include "platform/picture.h"
#include "platform/surface.h"

namespace fuzz {

class PictureTarget {
 public:
  PictureTarget() : folder_(ScratchFolder("fuzz_picture")), path_((folder_ / "p.bmp").string()) {}
  ~PictureTarget() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  PictureTarget(const PictureTarget&) = delete;
  PictureTarget& operator=(const PictureTarget&) = delete;

  std::string Run(const uint8_t* data, size_t size) {
    if (!WriteBytes(path_, data, size)) return "cannot write the picture";
    platform::Picture picture("fuzz");
    picture.SetImage(3, 2, std::vector<platform::ColorRef>(6, 7));
    if (!picture.LoadFile(path_)) {
      if (picture.Width() != 3 || picture.Height() != 2 || picture.Source().size() != 6)
        return "a refused picture changed the old image";
      return "";
    }
    if (!platform::PictureSizeFits(picture.Width(), picture.Height()))
      return "a picture beyond the limits loaded";
    if (picture.Source().size() != static_cast<size_t>(picture.Width()) * picture.Height())
      return "the image does not match its size";
    // A model picture: 40x40 frames with a one-pixel gap.
    picture.SetPatternSize(40, 40);
    picture.SetSkip(1, 0);
    picture.Restore();
    const int patterns = std::min(picture.PatternCount(), 64);
    for (int k = 0; k < patterns; ++k) platform::DrawSprite(surface_, picture, 300, 220, k);
    return "";
  }

 private:
  fs::path folder_;
  std::string path_;
  platform::Surface surface_;
};

}  // namespace fuzz
