#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "skin/bitmaps/skin_bitmaps.h"
#include "skin/interaction/button_fade.h"

class QWidget;

namespace cantivo::skin {

class SkinState;
class SkinStyle;

// The skinning engine: one per process. It skins a widget and its whole tree, keeps each
// widget's skin state on the widget itself, and follows mouse, keys, focus and the fade timer
// through its event filter. While any widget is skinned, every window that is shown is
// skinned before its first paint. A descendant that is hidden when its tree is skinned is
// skinned when it is first shown, so a hidden tool window costs nothing until it is needed.
class SkinEngine : public QObject {
  Q_OBJECT
 public:
  static SkinEngine& instance();

  // The folder that "frame.bmp" and "button.bmp" are read from; programPath("skins/default/pic/")
  // unless set.
  void setSkinFolder(const QString& folder) { skin_folder_ = folder; }
  QString skinFolder() const;

  // First call of the process (or after the last unskin): builds the strips; then SkinWindow.
  int SkinAttach(QWidget* widget);
  // 1 when the widget was skinned now; 0 for null, an already skinned widget or a picture box.
  int SkinWindow(QWidget* widget);
  // 1 when the skin was removed; 0 for null or a widget that is not skinned.
  int UnskinWindow(QWidget* widget);
  // Skins what is missing in the widget's tree and repaints it (after a layout pass).
  void refresh(QWidget* widget);
  // Reads the skin files anew and redraws every skinned widget.
  void reloadSkin();

  bool SkinReady() const { return ready_; }
  int SkinnedWindowCount() const { return count_; }
  const SkinBitmaps& bitmaps() const { return bitmaps_; }

  // Draws the four pictures of a button again when its size, caption, font or focus changed; a
  // change other than the focus shows the current state at full alpha.
  void ensureButtonPictures(SkinState& state, QWidget& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SkinEngine();
  void InitSkinBitmaps();
  void stateGone();
  // Skins the descendants of top that belong to window: those shown now, and the hidden ones
  // as they are shown.
  void skinDescendants(QWidget& top, const QWidget& window);
  // Skins a descendant left for its first show, while its window is still skinned.
  void skinOnShow(QWidget& widget);
  void skinButton(QWidget& button, SkinState& state);
  void applyButtonEffects(QWidget& button, SkinState& state, const ButtonFade::Effects& effects);
  bool filterButton(QWidget& button, SkinState& state, QEvent* event);
  void filterCombo(QWidget& combo, SkinState& state, QEvent* event);
  void filterCheck(QWidget& check, SkinState& state, QEvent* event);
  bool filterHeader(QWidget& header, SkinState& state, QEvent* event);
  bool filterList(QWidget& list, QEvent* event);
  void RepaintChecksProc(QWidget& released);
  void setComboState(QWidget& combo, SkinState& state, int look);

  SkinBitmaps bitmaps_;
  bool ready_ = false;
  int count_ = 0;
  QString skin_folder_;
  QPointer<SkinStyle> style_;
  // Skins every window shown while anything is skinned.
  class ShowFilter : public QObject {
   public:
    explicit ShowFilter(SkinEngine& engine) : engine_(engine) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    SkinEngine& engine_;
  } show_filter_{*this};
  bool app_filter_ = false;
  // Descendants left for their first show; the pointer tells a widget from a later one at the
  // same address.
  QHash<const QObject*, QPointer<QWidget>> when_shown_;
};

// The main window's handle on the engine.
class cSkinner {
 public:
  void AttachSkin(QWidget* widget);
  void DetachSkin(QWidget* widget);
};

}  // namespace cantivo::skin
