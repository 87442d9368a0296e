#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/emf/emf_types.h"

namespace cantivo::platform::emf {

// What the header of a metafile says about its picture and its reference device.
struct HeaderInfo {
  RectL frame;                 // in 0.01 mm
  SizeL devicePixels;          // reference device size in pixels
  SizeL deviceMillimetres;     // and in millimetres
  std::u16string description;  // empty: none
};

// A font as the format describes it (heights in logical units; negative = em height).
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  std::uint8_t charSet = 1;  // default character set
  std::uint8_t quality = 4;  // anti-aliased
  std::u16string faceName;   // at most 31 characters are kept
};

// Builds one enhanced metafile in memory, record by record. Object handles are managed
// here: create* returns the lowest free index of the handle table (index 0 is the
// metafile itself), deleteObject frees it again. Drawing records carry their bounds in
// device units, worked out from the current world transform; the header receives their
// union, the record and byte counts and the size of the handle table on finish().
class EmfWriter {
 public:
  explicit EmfWriter(const HeaderInfo& header);

  void setMapMode(MapMode mode);
  void setBkMode(BkMode mode);
  void setPolyFillMode(PolyFillMode mode);
  void setTextColor(ColorRef color);
  void setTextAlign(std::uint32_t align);
  void setWindowExt(SizeL ext);
  void setViewportExt(SizeL ext);
  void setWorldTransform(const XForm& xform);

  std::uint32_t createSolidBrush(ColorRef color);
  // A geometric, solid pen with flat ends and mitred joins, its width in logical units.
  std::uint32_t createPen(std::uint32_t width, ColorRef color);
  std::uint32_t createFont(const LogFont& font);
  void selectObject(std::uint32_t handle);
  void selectStockObject(StockObject object) { selectObject(std::uint32_t(object)); }
  // Returns false (and writes nothing) for a handle that is not in use.
  bool deleteObject(std::uint32_t handle);

  void beginPath();
  void endPath();
  void closeFigure();
  void fillPath();
  void strokePath();
  void moveTo(PointL p);
  void lineTo(PointL p);
  // Points in groups of three (two control points and an end point) after the current
  // position. 16-bit records are used whenever every point fits.
  void polyBezierTo(std::span<const PointL> points);
  // A start point followed by groups of three.
  void polyBezier(std::span<const PointL> points);
  void ellipse(const RectL& box);
  // dx: one advance per character in logical units (may be empty). ascent and descent (logical
  // units) give the text's height for the bounds, placed by the current text alignment.
  void extTextOut(PointL reference, const std::u16string& text, std::span<const std::int32_t> dx,
                  std::int32_t ascent = 0, std::int32_t descent = 0);
  // Pixels top row first, 0xAARRGGBB each (alpha is not used by this record). Throws
  // std::length_error for a picture too large for one record.
  void stretchDiBits(const RectL& dest, std::int32_t width, std::int32_t height,
                     std::span<const std::uint32_t> pixels);

  // The same with per-pixel transparency: 0xAARRGGBB each, colours premultiplied by alpha.
  void alphaBlend(const RectL& dest, std::int32_t width, std::int32_t height,
                  std::span<const std::uint32_t> premultipliedPixels);

  // Appends the end-of-file record, completes the header and hands the bytes over.
  // The writer accepts nothing more afterwards.
  std::vector<std::uint8_t> finish();

  std::size_t recordCount() const { return records_; }
  std::size_t handlesInUse() const;
  bool finished() const { return finished_; }

 private:
  struct Bounds {
    bool empty = true;
    RectL rect;
    void add(std::int32_t x, std::int32_t y);
    void add(const Bounds& other);
  };

  std::size_t beginRecord(RecordType type);
  void endRecord(std::size_t start);
  void put32(std::uint32_t v);
  void putI32(std::int32_t v) { put32(std::uint32_t(v)); }
  void put16(std::uint16_t v);
  void putF32(float v);
  void putRect(const RectL& r);
  void patch32(std::size_t at, std::uint32_t v);
  void simple(RecordType type, std::optional<std::uint32_t> value = std::nullopt);
  std::uint32_t allocateHandle();

  Bounds deviceBounds(std::span<const PointL> points, std::int32_t grow = 0) const;
  void addDrawn(const Bounds& b);
  void checkBitmap(std::int32_t width, std::int32_t height, std::size_t pixelCount, std::uint32_t fixedSize) const;
  void putBitmap(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> pixels,
                 std::uint32_t mask);
  void writeBezier(RecordType wide, RecordType narrow, std::span<const PointL> points,
                   const Bounds& bounds);

  std::vector<std::uint8_t> bytes_;
  std::size_t records_ = 0;
  std::vector<bool> handles_{true};  // slot 0 is the metafile
  std::vector<std::uint32_t> penWidths_{0};
  std::uint32_t selectedPenWidth_ = 0;
  XForm xform_;
  SizeL windowExt_{1, 1}, viewportExt_{1, 1};
  MapMode mapMode_ = MapMode::Text;
  std::uint32_t textAlign_ = 0;
  PointL current_;
  Bounds pathBounds_;
  Bounds drawn_;
  bool inPath_ = false;
  bool finished_ = false;
};

}  // namespace cantivo::platform::emf
