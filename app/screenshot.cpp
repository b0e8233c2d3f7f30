// F5: the back surface as a 24-bit BMP in the screenshot folder (the game's
// own folder when portable, the home folder's screenshots/ when installed);
// in a web page it is also offered as a download.
#include <cstdint>
#include <string>
#include <vector>

#include "app/match_screen.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"
#ifdef __EMSCRIPTEN__
#include "app/web_page.h"
#endif

namespace app {
namespace {

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of a bottom-up 24-bit picture.
std::vector<uint8_t> BmpHeaders(int width, int height, uint32_t image_size) {
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, 54 + image_size);
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, static_cast<uint32_t>(width));
  PutLe32(out, static_cast<uint32_t>(height));
  PutLe16(out, 1);
  PutLe16(out, 24);
  PutLe32(out, 0);  // no compression
  PutLe32(out, image_size);
  PutLe32(out, 3780);  // 96 dots per inch
  PutLe32(out, 3780);
  PutLe32(out, 0);
  PutLe32(out, 0);
  return out;
}

}  // namespace

bool SaveSurfaceBmp(TGameform& g, const std::string& path) {
  const int width = platform::kScreenWidth, height = platform::kScreenHeight;
  const int row_size = (width * 3 + 3) / 4 * 4;
  const uint32_t image_size = static_cast<uint32_t>(row_size) * height;
  std::vector<uint8_t> file = BmpHeaders(width, height, image_size);
  file.reserve(file.size() + image_size);
  // Read through the canvas, as the game always has: the colour values it
  // reports are what the screenshot holds.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const platform::ColorRef c = g.canvas.GetPixel(x, y);
      file.push_back(static_cast<uint8_t>(platform::BlueOf(c)));
      file.push_back(static_cast<uint8_t>(platform::GreenOf(c)));
      file.push_back(static_cast<uint8_t>(platform::RedOf(c)));
    }
    for (int pad = width * 3; pad < row_size; ++pad) file.push_back(0);
  }
  // A link planted at the name is replaced, never written through.
  return platform::WriteFileAtomically(path, std::string(file.begin(), file.end()));
}

std::string TakeScreenshot(TGameform& g) {
  const std::string name = std::to_string(g.Random(9999999)) + ".bmp";
  const std::string path = g.folders.screenshots + "/" + name;
  return paths::PrepareWrite(g.folders, path, nullptr) && SaveSurfaceBmp(g, path) ? name : "";
}

void ScreenshotWithNotice(TGameform& g) {
  const std::string name = TakeScreenshot(g);
  if (name.empty()) {
    g.Report(platform::Cp1251("Не удалось записать скриншот в ") + g.folders.screenshots);
  } else {
    ScreensOf(g).notice.Show(platform::Cp1251("скриншот сохранён: ") + name);
#ifdef __EMSCRIPTEN__
    OfferDownload(g.folders.screenshots + "/" + name);
#endif
  }
}

}  // namespace app
