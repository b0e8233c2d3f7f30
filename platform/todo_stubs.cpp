// Placeholders so the tree links while the platform layer is written.
// Each definition here is removed when its real one lands.
#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/draw.h"
#include "platform/dx_file.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/text_codec.h"

namespace platform {
// The width is cast to size_t before the multiplication, so the pixel count is not worked out in
// int. Each pixel starts as 0.
Surface::Surface(int w, int h) : width_(w), height_(h), pixels_(static_cast<size_t>(w) * h, 0) {}
// Reads outside the surface give 0 instead of touching memory, so callers need no bounds check of
// their own. Pixels lie row after row: on a surface 640 wide, (3, 2) is element 2 * 640 + 3 =
// 1283.
Pixel16 Surface::PixelAt(int x, int y) const { return (x < 0 || y < 0 || x >= width_ || y >= height_) ? 0 : pixels_[y * width_ + x]; }
void Surface::Fill(Pixel16 p) { std::fill(pixels_.begin(), pixels_.end(), p); }
void Surface::FillRect(const Rect&, Pixel16) {}
void Surface::FillRectBlend(const Rect&, ColorRef, int) {}
Picture::Picture(std::string name) : name_(std::move(name)) {}
// assign() drops the old pixels, so a second call leaves nothing of the earlier image. The pattern
// and skip sizes stay as they were.
void Picture::NewImage(int w, int h) { width_ = w; height_ = h; source_.assign(static_cast<size_t>(w) * h, 0); }
void Picture::SetPixel(int, int, ColorRef) {}
ColorRef Picture::GetPixel(int, int) const { return 0; }
// Reports failure and leaves size and pixels alone, so a picture gets its content only through
// NewImage or SetImage here.
bool Picture::LoadFile(const std::string&) { return false; }
void Picture::SetImage(int w, int h, std::vector<ColorRef> p) { width_ = w; height_ = h; source_ = std::move(p); }
void Picture::SetPatternSize(int w, int h) { pattern_width_ = w; pattern_height_ = h; }
void Picture::SetSkip(int w, int h) { skip_width_ = w; skip_height_ = h; }
// A pattern width of 0 means the picture is not cut into patterns, and its whole width counts as
// one. PatternHeight follows the same rule on its own, so setting one size does not affect the
// other.
int Picture::PatternWidth() const { return pattern_width_ ? pattern_width_ : width_; }
int Picture::PatternHeight() const { return pattern_height_ ? pattern_height_ : height_; }
int Picture::PatternCount() const { return 1; }
// Returns false without writing to the two output pointers, so a caller must test the result
// before it reads them.
bool Picture::PatternOrigin(int, int*, int*) const { return false; }
void Picture::Restore() {}
bool PictureList::Load(const std::string&, std::string*) { return false; }
// Each picture has its own heap allocation, so the returned reference stays good when items_
// grows. Names are not compared with those already present.
Picture& PictureList::Add(const std::string& name) { items_.push_back(std::make_unique<Picture>(name)); return *items_.back(); }
// Searches from the front, so of two pictures added under one name the earlier is found. An
// unknown name gives null.
Picture* PictureList::Find(const std::string& name) { for (auto& p : items_) if (p->Name() == name) return p.get(); return nullptr; }
Picture* PictureList::ByIndex(int i) { return (i >= 0 && i < Count()) ? items_[i].get() : nullptr; }
// Gives 256 entries, so indexing by any byte value is in range, though each colour is 0.
std::vector<ColorRef> PictureList::BuildPalette() const { return std::vector<ColorRef>(256, 0); }
void DrawSprite(Surface&, const Picture&, int, int, int) {}
void DrawSpriteRotated(Surface&, const Picture&, int, int, int, int, int, double, double, int) {}
void DrawSpriteRotatedBlend(Surface&, const Picture&, int, int, int, int, int, double, double, int, int) {}
class FontCache {};
Canvas::Canvas(Surface& s) : surface_(s) {}
Canvas::~Canvas() = default;
void Canvas::SetFont(const std::string&, int, ColorRef, bool) {}
void Canvas::SetFontColor(ColorRef c) { font_color_ = c; }
void Canvas::SetFontSize(int s) { size_ = s; }
void Canvas::SetFontBold(bool b) { bold_ = b; }
void Canvas::TextOut(int, int, const std::string&) {}
int Canvas::TextWidth(const std::string&) { return 0; }
void Canvas::SetPen(ColorRef c, int w) { pen_color_ = c; pen_width_ = w; }
void Canvas::MoveTo(int x, int y) { pen_x_ = x; pen_y_ = y; }
// Draws nothing but still moves the pen, so a chain of LineTo calls keeps its position as MoveTo
// would.
void Canvas::LineTo(int x, int y) { pen_x_ = x; pen_y_ = y; }
void Canvas::SetBrush(ColorRef c, bool clear) { brush_color_ = c; brush_clear_ = clear; }
void Canvas::Rectangle(int, int, int, int) {}
// Goes through PixelAt, so a point outside the surface gives the colour of pixel value 0.
ColorRef Canvas::GetPixel(int x, int y) const { return FromPixel16(surface_.PixelAt(x, y)); }
bool Sound::LoadFile(const std::string&) { return false; }
bool SoundList::Load(const std::string&, std::string*) { return false; }
Sound& SoundList::Add(const std::string& name) { items_.push_back(std::make_unique<Sound>(name)); return *items_.back(); }
Sound* SoundList::Find(const std::string& name) { for (auto& s : items_) if (s->Name() == name) return s.get(); return nullptr; }
Sound* SoundList::ByIndex(int i) { return (i >= 0 && i < Count()) ? items_[i].get() : nullptr; }
void SoundList::Restore() {}
// A null sound or a list without a device is ignored, so the result of Find or ByIndex can be
// passed on unchecked.
void SoundList::Play(const Sound* s) { if (s && device_) device_->Play(*s); }
// Hands out the oldest event first and removes it. On an empty queue *e is not written, so only a
// true result makes it meaningful.
bool HeadlessBackend::PollEvent(Event* e) { if (queue_.empty()) return false; *e = queue_.front(); queue_.erase(queue_.begin()); return true; }
// Callers get the headless back end under this name, so its events come from the queue that
// PollEvent drains.
std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<HeadlessBackend>(); }
// Returns the bytes unchanged, which is a correct conversion for ASCII only; the same goes for
// Cp1251ToUtf8.
std::string Utf8ToCp1251(const std::string& s) { return s; }
std::string Cp1251ToUtf8(const std::string& s) { return s; }
bool WritePictureFile(const std::string&, const std::vector<DxPicture>&) { return false; }
// Like the other readers and parsers below, it fails without filling the list or the error text.
bool ReadPictureFile(const std::string&, std::vector<DxPicture>*, std::string*) { return false; }
bool ParsePictureData(const uint8_t*, size_t, std::vector<DxPicture>*, std::string*) { return false; }
bool WriteSoundFile(const std::string&, const std::vector<DxSound>&) { return false; }
bool ReadSoundFile(const std::string&, std::vector<DxSound>*, std::string*) { return false; }
bool ParseSoundData(const uint8_t*, size_t, std::vector<DxSound>*, std::string*) { return false; }
}  // namespace platform
