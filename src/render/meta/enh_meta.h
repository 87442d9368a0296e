#pragma once

#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

#include "platform/emf/emf_types.h"
#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "render/meta/reference_device.h"

namespace cantivo::platform::emf {
class AtomicFile;
class EmfWriter;
}  // namespace cantivo::platform::emf

namespace cantivo::render::meta {

// The metafile recorder: writes one page (or a copied area) as an enhanced metafile. The
// program keeps one instance, MetaRecorder, for its whole run.
//
// Open / draw / close: OpenMeta creates the file (as a temporary file beside the target) and
// starts the picture; the figures of the drawing layer arrive through the DrawTarget members
// or the emf_ members; CloseMeta ends the picture and only then puts the file under its name.
// While no metafile is open every drawing call does nothing, and a second CloseMeta is a no-op.
//
// Coordinates: the mapping mode is text mode (one device unit = one reference pixel) with a
// world transform of 1/16, so figures are written on a 1/16 pixel grid (kUnitsPerPixel);
// the page zoom the layer sets is folded into that transform. The background is transparent
// and filled figures use the winding rule.
class EnhMeta final : public draw::DrawTarget {
 public:
  // Shown (through the display-text hook) when the file cannot be created.
  static const QString kCreateFailedText;
  using MessageHandler = std::function<void(const QString& text)>;

  explicit EnhMeta(const ReferenceDevice& device = {});
  ~EnhMeta() override;
  EnhMeta(const EnhMeta&) = delete;
  EnhMeta& operator=(const EnhMeta&) = delete;

  // Opens a metafile of the box (l, t, r, b) in reference pixels. On failure the message is
  // shown, the recorder stays closed and false comes back.
  bool OpenMeta(const QString& filePath, int l, int t, int r, int b);
  // Ends the metafile and puts it under its name. False when nothing was open or the file
  // could not be written (then the message is shown and no file is left under the name).
  bool CloseMeta();
  // Ends the metafile without writing it: an earlier file under the name is kept as it was.
  void DiscardMeta();

  bool isOpen() const { return writer_ != nullptr; }
  // -1 while closed, 0 while open.
  qint16 closedFlag() const { return isOpen() ? 0 : -1; }
  const QString& MetaFile() const { return metaFile_; }
  const platform::emf::RectL& frame() const { return frame_; }
  qint32 metawidth() const { return frame_.right - frame_.left; }
  qint32 metaheight() const { return frame_.bottom - frame_.top; }
  const ReferenceDevice& referenceDevice() const { return device_; }
  // Why the last open or close failed.
  const QString& lastError() const { return lastError_; }

  // Where messages go; the application shows them in an OK box. Unset: written to the log.
  void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }

  // The metafile members of the primitives. Each draws the drawing layer's figure into this
  // metafile, does nothing while closed and ignores any drawing error.
  void emf_DrawLine(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2, qint32 color);
  // Slurs are pen curves in metafiles, never the screen's filled crescent.
  void emf_DrawBezier(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2, float x3,
                      float y3, qint32 color);
  void emf_DrawBezier2(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2, float x3,
                       float y3, qint32 color);
  // textType 1 ("Text2Curve") writes the text as filled outlines.
  void emf_DrawAntiAliasText(const draw::DrawingContext& ctx, const QString& text, float x, float y, float rateW,
                             float rateH, const QString& fontName, int fontSize, qint32 color, int textType);
  void emf_FillEllipse(const draw::DrawingContext& ctx, float x, float y, float w, float h, qint32 color);
  void emf_FlatNoteLinkLine(const draw::DrawingContext& ctx, float x1, float y, float x2, qint32 tCmd,
                            qint32 color);
  // The box is rounded to whole twips before the picture is drawn.
  void emf_pic(const draw::DrawingContext& ctx, const QString& filePath, float x, float y, float w, float h);

  // DrawTarget: figures in page pixels at zoom 1.
  void setWorldTransform(const QTransform& zoom) override;
  void fillPath(const QPainterPath& pathInPixels, QRgb argb) override;
  void strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb) override;
  void drawText(const draw::TextRun& run) override;
  void drawImage(const QImage& image, const QRectF& targetPixels) override;

 private:
  void showMessage(const QString& text) const;
  void writeWorldTransform();
  template <typename Draw>
  void guarded(Draw&& draw);

  ReferenceDevice device_;
  QString metaFile_;
  platform::emf::RectL frame_;
  std::unique_ptr<platform::emf::AtomicFile> file_;
  std::unique_ptr<platform::emf::EmfWriter> writer_;
  QTransform zoom_;
  platform::emf::ColorRef textColor_ = 0;
  QString lastError_;
  MessageHandler messageHandler_;
};

}  // namespace cantivo::render::meta
