#pragma once

#include <QRectF>
#include <QString>

#include <memory>

#include "render/compositor/printdata.h"

class QMimeData;

namespace cantivo::render::output {

inline constexpr char kEmfMimeType[] = "image/x-emf";
inline constexpr char kEmfMimeTypeAlias[] = "image/emf";
inline constexpr char kSvgMimeType[] = "image/svg+xml";
inline constexpr char kPngMimeType[] = "image/png";

// The frame of an area metafile in reference pixels: each bound in twips at the current zoom
// over 15 twips per pixel, rounded.
QRect areaFramePixels(const QRectF& areaTwips);

// The area of the current page (bounds in twips at the current zoom, as the rubber band gives
// them) as the clipboard takes it: an enhanced metafile, an SVG picture and a PNG picture of
// the area as it looks on screen. The zoom is not changed. Null when the area is empty or
// nothing could be drawn.
std::unique_ptr<QMimeData> areaMimeData(compositor::PageScene& scene, const compositor::PageView& view,
                                        const QRectF& areaTwips, QString* error = nullptr);

// `CopyAreaToClipboard`: puts that area on the system clipboard; false when nothing was put.
bool CopyAreaToClipboard(compositor::PageScene& scene, const compositor::PageView& view,
                         const QRectF& areaTwips, QString* error = nullptr);

}  // namespace cantivo::render::output
