#include "document/loading/format_upgrade.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/options/document_settings.h"
#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "document/undo/file_copy.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/files/scratch_folder.h"
#include "core/code/text_measurer.h"

namespace cantivo::document {
namespace {

constexpr int kOldSignFieldCount = 35;
constexpr int kMaxGapDigits = 256;
constexpr int kGapField = 5;
constexpr size_t kExpFieldCount = 7;
// From this old version on, a gap field holding "|" is already in pixels.
constexpr float kFirstPixelGapVersion = 4.1f;

// The fields of a table that the file really has, so that a file of an older make that lacks
// some of them still reads (a missing field reads as null).
struct PresentTable {
  std::vector<db::FieldDef> fields;
  db::TableDef def;
  std::vector<std::string> missing;

  PresentTable(const db::Database& file, const db::TableDef& full) : def(full) {
    std::vector<std::string> names = file.fieldNames(std::string(full.name));
    for (const db::FieldDef& f : full.fields) {
      bool found = false;
      for (const std::string& n : names) found = found || QString::fromStdString(n).compare(
          QString::fromUtf8(f.name.data(), static_cast<int>(f.name.size())), Qt::CaseInsensitive) == 0;
      if (found) fields.push_back(f);
      else missing.emplace_back(f.name);
    }
    def.fields = fields;
  }
  bool has(std::string_view field) const {
    for (const db::FieldDef& f : fields)
      if (f.name == field) return true;
    return false;
  }
};

db::Value read(const db::Recordset& rs, const PresentTable& t, std::string_view field) {
  return t.has(field) ? rs.value(field) : db::Value();
}

bool truth(const db::Value& v) {
  try {
    return !v.isNull() && v.toBool();
  } catch (const db::DbError&) {
    return false;
  }
}

// Each step of the rebuild goes on past its own failure: a value that the field cannot hold
// (a page number past the 16-bit range, text in a number field) is skipped, so the field keeps
// its default and the rest of the document comes over.
bool copyField(db::Recordset& out, std::string_view field, const db::Value& v) {
  try {
    out.set(field, v);
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

// A stored value as text; a value that cannot be read as text reads as empty.
std::string textOf(const db::Value& v) {
  try {
    return v.toText();
  } catch (const db::DbError&) {
    return {};
  }
}

bool hasTable(const db::Database& file, std::string_view name) {
  for (const std::string& t : file.tableNames())
    if (QString::fromStdString(t).compare(QString::fromUtf8(name.data(), static_cast<int>(name.size())),
                                          Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

struct BusyGuard {
  const UpgradeEnv& env;
  explicit BusyGuard(const UpgradeEnv& e) : env(e) {
    if (env.ShowMsg) env.ShowMsg(QStringLiteral("Msg_DocConversion"));
  }
  ~BusyGuard() {
    if (env.HideMsg) env.HideMsg();
  }
};

struct ScratchFiles {
  QString source, target;
  ~ScratchFiles() {
    QFile::remove(source);
    QFile::remove(target);
  }
};

// Copies the header row; the old version, or nothing when it is unreadable.
std::optional<double> copyHeader(db::Database& src, db::Database& dst, int& fullScoreSpacing,
                                 UpgradeResult& refusal) {
  // A file without a header row holds no document: an empty file opens as an empty database.
  refusal = UpgradeResult::kDamaged;
  if (!hasTable(src, headerTable().name)) return std::nullopt;
  PresentTable st(src, headerTable());
  db::Recordset in(src, st.def);
  db::Recordset out(dst, headerTable());
  if (in.eof()) return std::nullopt;
  refusal = UpgradeResult::kUnreadable;
  if (out.eof()) return std::nullopt;
  std::optional<double> oldVersion;
  for (; !in.eof(); in.moveNext()) {
    out.edit();
    for (std::string_view f : {"sign", "name", "jiepai", "diao", "speed", "copyright", "picw",
                               "pich"})
      copyField(out, f, read(in, st, f));
    const std::string ver = textOf(read(in, st, "ver"));
    oldVersion = formatVersion(ver);
    if (!oldVersion) return std::nullopt;
    if (*oldVersion > kCurrentFormatVersion) {
      refusal = UpgradeResult::kTooNew;
      return std::nullopt;
    }
    copyField(out, "ver", upgradeVer(ver));
    const std::string sign = textOf(read(in, st, "sign"));
    if (sign.find('|') == std::string::npos) {
      fullScoreSpacing = oldFullScoreSpacing(sign);
      copyField(out, "sign", upgradeOldSign(sign));
    }
    out.update();
  }
  return oldVersion;
}

void copyTracts(db::Database& src, db::Database& dst) {
  db::Recordset out(dst, tractTable());
  for (; !out.eof(); out.moveNext()) out.remove();
  if (!hasTable(src, tractTable().name)) return;
  PresentTable st(src, tractTable());
  for (db::Recordset in(src, st.def); !in.eof(); in.moveNext()) {
    try {
      out.addNew();
      for (std::string_view f : {"n", "t", "q", "v"})
        if (st.has(f)) copyField(out, f, in.value(f));
      out.update();
    } catch (const db::DbError&) {
      out.cancelUpdate();  // this row is skipped, the next one comes over
    }
  }
}

void copyRecord(const db::Recordset& in, db::Recordset& out, const PresentTable& st, bool oldFormat,
                double oldVersion, int fullScoreSpacing, const layout::TextMeasurer* measurer);

void copyRecords(db::Database& src, db::Database& dst, double oldVersion, int fullScoreSpacing,
                 const layout::TextMeasurer* measurer) {
  if (!hasTable(src, memTable().name)) return;
  PresentTable st(src, memTable());
  db::Recordset out(dst, memTable());
  const bool oldFormat = oldVersion < kCurrentFormatVersion;
  for (db::Recordset in(src, st.def); !in.eof(); in.moveNext()) {
    try {
      copyRecord(in, out, st, oldFormat, oldVersion, fullScoreSpacing, measurer);
    } catch (const db::DbError&) {
      out.cancelUpdate();  // this row is skipped, the next one comes over
    }
  }
}

void copyRecord(const db::Recordset& in, db::Recordset& out, const PresentTable& st, bool oldFormat,
                double oldVersion, int fullScoreSpacing, const layout::TextMeasurer* measurer) {
  {
    out.addNew();
    for (std::string_view f : {"x", "y", "w", "h", "t", "p", "fn", "fs", "fc", "fb", "fi"})
      if (st.has(f)) copyField(out, f, in.value(f));
    const std::string fn = textOf(read(in, st, "fn"));
    const db::Value t = read(in, st, "t");
    bool scoreLine = false;
    try {
      scoreLine = !t.isNull() && t.toInt() == 1;
    } catch (const db::DbError&) {
    }
    bool note = oldFormat ? fn == kOldScoreFontName : truth(read(in, st, "note"));
    if (scoreLine) note = true;
    out.set("note", note);

    const db::Value bakValue = read(in, st, "bak");
    const std::string bak = bakValue.isNull() ? "JJ" : textOf(bakValue);
    copyField(out, "bak", bak);
    const db::Value expValue = read(in, st, "exp");
    std::string exp = expValue.isNull() ? "0," : textOf(expValue);
    const db::Value datapValue = read(in, st, "datap");
    std::string datap = textOf(datapValue);

    // In the current format "d" and "f" are signs of their own and the gaps are pixels
    // already, so a current document's records keep their fields as written.
    if (oldFormat) {
      std::vector<std::string> fields = splitPadded(exp, ',', 5);
      fields.resize(std::max<size_t>(fields.size(), kExpFieldCount));  // an empty `exp` gives six
      const bool pixelGaps = fields[kGapField].find('|') != std::string::npos &&
                             static_cast<float>(oldVersion) >= kFirstPixelGapVersion;
      if (!pixelGaps) {
        if (note) datap = replaceOldSignLetters(datap);
        if (measurer && QString::fromStdString(bak).size() > 2) {
          double size = 0;
          try {
            const db::Value fs = read(in, st, "fs");
            size = fs.isNull() ? 0.0 : fs.toDouble();
          } catch (const db::DbError&) {
          }
          const layout::FontSpec font{fn, size, truth(read(in, st, "fb")),
                                      truth(read(in, st, "fi"))};
          fields[kGapField] = rebuildGapField(bak, scoreLine, fullScoreSpacing,
                                              measurer->heightTwips(U"1", font));
        }
      }
      exp.clear();
      for (size_t i = 0; i < kExpFieldCount; ++i) exp += fields[i] + ",";
    }
    copyField(out, "exp", exp);
    copyField(out, "datap", datapValue.isNull() ? db::Value() : db::Value(datap));
    out.update();
  }
}

}  // namespace

std::string upgradeVer(std::string_view ver) {
  std::vector<std::string> pieces;
  std::string cur;
  for (char c : ver) {
    if (c == ';') {
      pieces.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) pieces.push_back(cur);
  std::string out = std::to_string(kCurrentFormatVersion) + ";";
  for (size_t i = 1; i < pieces.size() && i <= 8; ++i) out += pieces[i] + ";";
  return out;
}

std::optional<int> oldSpacingDigit(char32_t c) {
  if (c < U'0' || c > U'9') return std::nullopt;
  const int d = static_cast<int>(c - U'0');
  return d > 4 ? 4 - d : d;
}

int oldFullScoreSpacing(std::string_view oldSign) {
  const QString s = QString::fromUtf8(oldSign.data(), static_cast<int>(oldSign.size()));
  if (s.size() < 2) return 0;
  return oldSpacingDigit(s[1].unicode()).value_or(0);
}

std::string upgradeOldSign(std::string_view oldSign) {
  const QString s = QString::fromUtf8(oldSign.data(), static_cast<int>(oldSign.size()));
  QString out;
  for (int i = 0; i < kOldSignFieldCount; ++i) {
    if (i < s.size()) out += s[i];
    out += QLatin1Char('|');
  }
  return out.toStdString();
}

std::string replaceOldSignLetters(std::string_view datap) {
  // ASCII bytes never occur inside a UTF-8 sequence, so a byte-wise replacement is safe.
  std::string out;
  out.reserve(datap.size());
  for (char c : datap) {
    if (c == 'f') out += "\u2558";       // ╘
    else if (c == 'd') out += "\u2557";  // ╗
    else out += c;
  }
  return out;
}

std::string rebuildGapField(std::string_view bak, bool scoreLine, int fullScoreSpacing,
                            double heightOfOneTwips) {
  const std::u32string chars =
      QString::fromUtf8(bak.data(), static_cast<int>(bak.size())).mid(2, kMaxGapDigits).toStdU32String();
  std::string out;
  int d = 0;
  for (char32_t c : chars) {
    if (std::optional<int> v = oldSpacingDigit(c)) d = *v;
    const double twips = scoreLine ? heightOfOneTwips * (fullScoreSpacing + d) / 9.0
                                   : heightOfOneTwips * d / 4.0;
    const double pixels = std::nearbyint(twips / kTwipsPerPixel);  // halves to even
    out += std::to_string(static_cast<long long>(pixels)) + "|";
  }
  return out;
}

UpgradeResult upgradeDocument(const QString& path, const UpgradeEnv& env, QString* error) {
  auto fail = [&](UpgradeResult r, const QString& why) {
    if (error) *error = why;
    return r;
  };
  // The scratch copies lie in a folder of this process alone, so two instances on one program
  // folder never use or remove each other's.
  const platform::ScratchFolder folder(env.scratchFolder, QStringLiteral("upgrade"));
  if (!folder.isValid()) return fail(UpgradeResult::kFailed, QStringLiteral("no scratch folder in ") + env.scratchFolder);
  ScratchFiles scratch{folder.filePath(QLatin1String(kUpgradeSourceName)),
                       folder.filePath(QLatin1String(kUpgradeTargetName))};
  QString why;
  if (!CopyFile(path, scratch.source, &why, CopyDurability::kScratch)) return fail(UpgradeResult::kFailed, why);
  if (!CopyFile(env.templatePath, scratch.target, &why, CopyDurability::kScratch)) return fail(UpgradeResult::kFailed, why);

  BusyGuard busy(env);
  try {
    db::Database src = db::Database::open(scratch.source.toStdString(), db::Database::Durability::kScratch);
    db::Database dst = db::Database::open(scratch.target.toStdString(), db::Database::Durability::kScratch);
    UpgradeResult refusal = UpgradeResult::kUnreadable;
    int fullScoreSpacing = 0;
    {
      db::Transaction tx(dst);
      const std::optional<double> oldVersion = copyHeader(src, dst, fullScoreSpacing, refusal);
      if (!oldVersion) {
        switch (refusal) {
          case UpgradeResult::kTooNew: return fail(refusal, QStringLiteral("newer format"));
          case UpgradeResult::kDamaged: return fail(refusal, QStringLiteral("no document header"));
          default: return fail(refusal, QStringLiteral("no format version"));
        }
      }
      copyTracts(src, dst);
      copyRecords(src, dst, *oldVersion, fullScoreSpacing, env.measurer);
      tx.commit();
    }
    src.close();
    dst.close();
  } catch (const db::DbError& e) {
    // A file that is no database at all is damaged; any other failure is left to the load.
    const bool damaged = e.code() == db::ErrorCode::kUnrecognizedFormat;
    return fail(damaged ? UpgradeResult::kDamaged : UpgradeResult::kFailed, QString::fromStdString(e.what()));
  }
  if (!CopyFile(scratch.target, path, &why, CopyDurability::kScratch)) return fail(UpgradeResult::kFailed, why);
  return UpgradeResult::kUpgraded;
}

bool ChangDB(const QString& path, const UpgradeEnv& env) {
  return upgradeDocument(path, env) == UpgradeResult::kUpgraded;
}

}  // namespace cantivo::document
