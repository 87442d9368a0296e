/*
 * Sorts a widget into a WindowKind for the skin. The "cantivoKind" property is checked first, then
 * whether the widget is a top-level window, then its Qt class through qobject_cast, in that order.
 * markPictureBox sets the property that the first check reads, and tracksMouse picks the kinds
 * whose look follows the pointer.
 */
#include "skin/engine/window_kind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QWidget>

namespace cantivo::skin {

WindowKind kindOf(const QWidget& widget) {
  // toLower lets the property match whatever its case. A widget without the property matches none
  // of the names below and goes on to the window and class tests.
  const QString kind = widget.property("cantivoKind").toString().toLower();
  if (kind == QLatin1String("picturebox")) return WindowKind::kPictureBox;
  // Cantivo's own check box and option button draw themselves.
  if (kind == QLatin1String("owcheck") || kind == QLatin1String("owoptionbutton"))
    return WindowKind::kOther;
  // This runs before the class tests, so a top-level widget is a form or a list whatever its
  // class. A combo box's popup is a window of its own and is recognised only by its class name
  // through inherits.
  if (widget.isWindow()) {
    if (widget.inherits("QComboBoxPrivateContainer")) return WindowKind::kList;
    return WindowKind::kForm;
  }
  if (qobject_cast<const QPushButton*>(&widget)) return WindowKind::kButton;
  if (qobject_cast<const QComboBox*>(&widget)) {
    // The drivelistbox name only counts on a QComboBox; on any other class the property is
    // ignored.
    return kind == QLatin1String("drivelistbox") ? WindowKind::kDriveList : WindowKind::kCombo;
  }
  if (qobject_cast<const QCheckBox*>(&widget)) return WindowKind::kCheckBox;
  if (qobject_cast<const QRadioButton*>(&widget)) return WindowKind::kOptionButton;
  if (qobject_cast<const QProgressBar*>(&widget)) return WindowKind::kProgressBar;
  if (qobject_cast<const QHeaderView*>(&widget)) return WindowKind::kHeader;
  if (qobject_cast<const QTableView*>(&widget)) return WindowKind::kGrid;
  return WindowKind::kOther;
}

void markPictureBox(QWidget& widget) { widget.setProperty("cantivoKind", QStringLiteral("picturebox")); }

// Forms, lists, grids, progress bars, picture boxes and other widgets fall to the default and do
// not follow the pointer.
bool tracksMouse(WindowKind kind) {
  switch (kind) {
    case WindowKind::kButton:
    case WindowKind::kCombo:
    case WindowKind::kDriveList:
    case WindowKind::kCheckBox:
    case WindowKind::kOptionButton:
    case WindowKind::kHeader:
      return true;
    default:
      return false;
  }
}

}  // namespace cantivo::skin
