#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// `modSkin`: skin packages (".skn", the 19 pictures of the skin folder) and desktop packages
// (".dsk", one picture), each picture as Base64 text. Everything lives in the program folder.
namespace cantivo::skin {

inline constexpr std::array<const char*, 19> kSkinImageNames = {
    "toolbarbg.gif", "toolbox.gif",       "leftbox.gif",   "bottombox.gif", "mousebox.gif",
    "resourcesbox.gif", "propertiesbox.gif", "beatbox.gif", "pitchbox.gif",  "tinyoprbox.gif",
    "mousetoolbox.gif", "opringbox.gif",  "rulerh.gif",    "rulerv.gif",    "tab.gif",
    "tabbg.gif",     "formbg.gif",        "button.bmp",    "frame.bmp"};

inline constexpr char kSkinFolderName[] = "skins/default/pic/";
inline constexpr char kDefaultSkinPackage[] = "Default.skn";
inline constexpr char kDesktopPackage[] = "desktop.dsk";
inline constexpr char kDesktopPicture[] = "doc/bs29euu229.tmp";
inline constexpr char kSkinInvalidKey[] = "Err_SkinInvalid";

// A package larger than this, or a picture with a side above kMaxPictureSide, is refused.
inline constexpr qint64 kMaxPackageBytes = 8 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;
// What the pictures of one package may take together, decoded at four bytes a pixel; the picture
// that would pass it is refused undecoded, as a line that is no picture is.
inline constexpr qint64 kMaxPackagePictureBytes = 256LL * 1024 * 1024;

// A picture as its check decoded it, by the file it is now; the panels take it from here
// instead of decoding the file again.
struct CheckedPicture {
  QString path;
  QImage image;
};

struct PackageResult {
  bool ok = true;
  QString errorKey;  // "Err_SkinInvalid" for a package that is refused
  QString reason;    // what was wrong, for the message
  int written = 0;   // pictures written or removed
  std::vector<CheckedPicture> pictures;  // the pictures now in place, as decoded
};

// The package's pictures in line order: a line is empty (an absent picture, whose file is
// removed) or the Base64 text of a BMP, GIF, JPEG or PNG picture. A line that is neither ends the
// load there, refused: the pictures before it stay, its own is removed. Lines the package lacks
// leave their pictures alone. Pictures are replaced atomically.
PackageResult LoadSkinPackage(const QString& packagePath);
PackageResult LoadSkinPackageText(const QByteArray& text);
// Writes the 19 lines from the skin folder; a missing or empty picture is an empty line. The
// chosen file is replaced whole or not at all.
PackageResult SaveSkinPackage(const QString& packagePath);

// The first item of a desktop package: up to the first comma or line end, quotes removed.
QString DesktopPackageItem(const QByteArray& text);
// Decodes "desktop.dsk" of the program folder (when present) into the desktop picture. A refused
// package writes nothing. picture: the desktop picture's path when one exists afterwards.
PackageResult LoadDesktopSkin(QString* picture = nullptr);
// Writes the desktop picture's Base64 text into the chosen file; nothing when there is none.
PackageResult SaveDesktopPackage(const QString& packagePath);

// Writes text and a line break into a file of the program folder; name must be a plain file name.
bool SaveTextFile(const QString& name, const QString& text);

// The start's loads of the program folder's packages, LoadSkinPackage of "Default.skn" (when it
// exists) and then LoadDesktopSkin. Construction reads and decodes the packages on a thread of
// their own, while the main window is built and the document opens; results() waits for that and
// then writes and removes the pictures as the two loads do, so the program folder changes at the
// skin step as before.
class StartSkinLoads {
 public:
  struct Results {
    std::optional<PackageResult> package;  // none when there is no package
    PackageResult desktop;
  };
  StartSkinLoads();
  ~StartSkinLoads();
  Results& results();

 private:
  struct Decoded;
  std::future<std::shared_ptr<Decoded>> loads_;
  std::optional<Results> results_;
};

enum class UiPackageKind { kSkin, kDesktop };
// A downloaded package: checked whole, stored as "Default.skn" or "DeskTop.dsk" and loaded. A
// skin has exactly one picture a line for each of the 19 files; a desktop package one picture.
// A refused package changes nothing.
PackageResult InstallUiPackage(UiPackageKind kind, const QByteArray& text);

}  // namespace cantivo::skin
