#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "document/properties/document_properties.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

// The document properties dialog "Properties": title block, time signature, key, tempo,
// copyright, paper and the full-score options. OK hands the boxes to the commit function,
// which checks and writes them and gives back the language key of a fault (empty: written);
// a fault is shown and the dialog stays open.
class frmpicsiz : public QDialog {
  Q_OBJECT
 public:
  using Commit = std::function<std::string(const PropertiesEdit&)>;
  using Notify = std::function<void(QWidget* parent, const QString& key)>;

  frmpicsiz(const DocumentProperties& props, bool autoBraces, int bracesSpacing,
            const lang::LanguageService& lang, Commit commit, QWidget* parent = nullptr);

  void setNotifier(Notify notify) { notify_ = std::move(notify); }
  // The boxes as they stand.
  PropertiesEdit edit() const;
  int bracesSpacing() const { return braces_spacing_; }

  QLineEdit* txtname = nullptr;
  QLineEdit* txtsubname = nullptr;
  QLineEdit* txtstyle = nullptr;
  QComboBox* cbojiepai = nullptr;
  QComboBox* cbojiepai2 = nullptr;
  QComboBox* cbodiao = nullptr;
  QComboBox* Combo1 = nullptr;
  QLineEdit* txtspeed = nullptr;
  QLineEdit* Txtspeedstr = nullptr;
  QLineEdit* txtcopyright = nullptr;
  widgets::owCheck* chkapply = nullptr;
  QComboBox* cmbpaper = nullptr;
  widgets::owOptionButton* Option1[2] = {nullptr, nullptr};  // "HorDir", "VerDir"
  QLineEdit* txtwidth = nullptr;
  QLineEdit* txtheight = nullptr;
  widgets::owCheck* chkZPDKH = nullptr;
  QLineEdit* txtzpjj = nullptr;
  QPushButton* cmdJia = nullptr;
  QPushButton* cmdJian = nullptr;
  QPushButton* cmdok = nullptr;
  QPushButton* cmdcancel = nullptr;

 public slots:
  void cmdokClick();

 private:
  void build();
  void LoadForm(const DocumentProperties& props);
  void cmbpaperClick(int index);
  void orientationClicked();
  void spacingChanged(const QString& text);
  void notify(const QString& key);

  const lang::LanguageService& lang_;
  Commit commit_;
  Notify notify_;
  int braces_spacing_ = 0;
};

}  // namespace cantivo::document
