#pragma once

class QWidget;

namespace cantivo::skin {

// What the skin does with a widget, decided by its class (and its "cantivoKind" property).
enum class WindowKind {
  kForm,          // a top-level window: its descendants are skinned first
  kButton,        // QPushButton: four state pictures, a fade and a rounded region
  kCombo,         // QComboBox
  kDriveList,     // a combo box with cantivoKind "drivelistbox"
  kCheckBox,      // QCheckBox
  kOptionButton,  // QRadioButton
  kProgressBar,
  kHeader,        // QHeaderView
  kPictureBox,    // cantivoKind "picturebox": never skinned (its children are)
  kList,          // the drop-down list of a combo box
  kGrid,          // QTableView
  kOther,
};

WindowKind kindOf(const QWidget& widget);

// Makes a widget a picture box: a surface the program draws itself (a page, a panel, a ruler)
// that the skin leaves alone while it skins the controls inside it.
void markPictureBox(QWidget& widget);

// Kinds whose look follows mouse and keys ("MOUSEFLAG", "OLDSTATE").
bool tracksMouse(WindowKind kind);

}  // namespace cantivo::skin
