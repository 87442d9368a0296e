#pragma once

#include <QObject>
#include <QImage>
#include <QMouseEvent>

#include <functional>
#include <optional>

#include "editor/pagemouse/band_select.h"
#include "editor/pagemouse/page_mouse.h"
#include "render/selection/selection_drawing.h"

namespace cantivo::shell {

class frmmain;

// The pointer tools on the page canvas `pic`: turns the canvas's mouse and key events into
// calls on the page mouse rules, and carries out what those ask of the window.
class PageTools : public QObject, public editor::PageMouseHost {
  Q_OBJECT
 public:
  explicit PageTools(frmmain& window);

  editor::PageMouse& mouse() { return mouse_; }
  // `SetMousePointer`.
  void SetMousePointer(const QString& name) { mouse_.SetMousePointer(name.toStdString()); }
  // The layer-scope dialog `frmSellayer`; nothing after Cancel.
  std::optional<editor::LayerScope> askLayerScope();
  // Replaces that dialog (tests).
  void setScopeQuestion(std::function<std::optional<editor::LayerScope>()> ask) { scope_question_ = std::move(ask); }
  // An area of the current page (twips at the current zoom) to the clipboard as a picture.
  bool copyAreaToClipboard(const QRectF& areaTwips);
  // Records selected together (band, Select All): the properties window empties its boxes and
  // offers the alignment and bar flags.
  void showSelectionInProperties();

  // PageMouseHost
  bool DocEditable() const override;
  int currentPage() const override;
  editor::PageZoom zoom() const override;
  void setCanvasPointer(editor::PointerKind kind, const std::string& iconName) override;
  void inputToolChanged(bool active) override;
  void ZoomOutIn(float x, float y) override;
  void panCanvas(float dx, float dy) override;
  void redrawRulers() override;
  bool miniToolbarVisible() const override;
  void moveMiniToolbar(float x, float y) override;
  void showMiniToolbar(float x, float y) override;
  void showRecordPopup(float x, float y) override;
  void commitEditor() override;
  void readcurrecord(float x, float y, int shift) override;
  void mnupop2BianJi() override;
  void getselect(int shift) override;
  void bandSelected() override;
  void DrawSelection() override;
  // The canvas now shows `picture`: the page image `page` with `marks` over it, when known.
  void canvasShows(const QImage& picture, const QImage& page, std::optional<editor::SelectionMarks> marks);
  void DrawRubberBand(float left, float top, float right, float bottom) override;
  void ApplySelMove() override;
  void deleteSelected() override;
  void selectCurrentLayer() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage& canvasPicture(const QImage& page);
  // A double click whose first click the canvas got; one begun elsewhere (a dialog that closed
  // on the first click) is no double click of the page.
  bool firstClickSeen(const QMouseEvent& dblClick) const;

  frmmain& window_;
  editor::PageMouse mouse_;
  std::function<std::optional<editor::LayerScope>()> scope_question_;
  // The canvas picture, the page image with the selection over it, and its spare: the two take
  // turns, so the picture the canvas shows is never painted into (which would copy it first).
  QImage marks_;
  QImage spare_;
  // What the picture the canvas shows was painted from (by cache keys), when known.
  struct Painted {
    qint64 picture = 0;
    qint64 page = 0;
    editor::SelectionMarks marks;
  };
  std::optional<Painted> painted_;
  // Buttons whose press the canvas got: a release or drag without its press is no click of the page.
  Qt::MouseButtons pressed_;
  // Times of the last two left presses on the canvas.
  std::optional<quint64> lastPress_;
  std::optional<quint64> pressBefore_;
  // The left press under way is the second click of a double click: the double click acted (or,
  // begun elsewhere, was no click of the page) and its release does nothing more.
  bool doubleClicked_ = false;
};

}  // namespace cantivo::shell
