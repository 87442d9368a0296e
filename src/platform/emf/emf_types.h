#pragma once

#include <cstdint>

namespace cantivo::platform::emf {

// Plain value types of the enhanced-metafile format (all little-endian on disk).
struct PointL {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct SizeL {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
};

// Inclusive on all four sides, as the format stores bounds and frames.
struct RectL {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
struct XForm {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Windows RGB value: red in the low byte.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

enum class RecordType : std::uint32_t {
  Header = 1,
  PolyBezier = 2,
  PolyBezierTo = 5,
  Eof = 14,
  SetMapMode = 17,
  SetBkMode = 18,
  SetPolyFillMode = 19,
  SetTextAlign = 22,
  SetTextColor = 24,
  MoveToEx = 27,
  SetWindowExtEx = 9,
  SetViewportExtEx = 11,
  SetWorldTransform = 35,
  SelectObject = 37,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  LineTo = 54,
  BeginPath = 59,
  EndPath = 60,
  CloseFigure = 61,
  FillPath = 62,
  StrokePath = 64,
  StretchDiBits = 81,
  ExtCreateFontIndirectW = 82,
  ExtTextOutW = 84,
  PolyBezier16 = 85,
  PolyBezierTo16 = 88,
  ExtCreatePen = 95,
  AlphaBlend = 114,
};

enum class MapMode : std::uint32_t { Text = 1, Anisotropic = 8 };
enum class BkMode : std::uint32_t { Transparent = 1, Opaque = 2 };
enum class PolyFillMode : std::uint32_t { Alternate = 1, Winding = 2 };

// Stock objects are selected by these reserved indexes, never created or deleted.
enum class StockObject : std::uint32_t {
  WhiteBrush = 0x80000000,
  NullBrush = 0x80000005,
  BlackPen = 0x80000007,
  NullPen = 0x80000008,
  SystemFont = 0x8000000D,
};

constexpr std::uint32_t kHeaderSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kFormatVersion = 0x00010000;

// Pen style bits of EXTCREATEPEN.
constexpr std::uint32_t kPenSolid = 0x0;
constexpr std::uint32_t kPenEndCapFlat = 0x200;
constexpr std::uint32_t kPenJoinMiter = 0x2000;
constexpr std::uint32_t kPenGeometric = 0x10000;

constexpr std::uint32_t kBrushSolid = 0;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kGraphicsModeAdvanced = 2;

}  // namespace cantivo::platform::emf
