/*
 * Fuzzes upgradeDocument over 24 generated documents that cycle through eight header versions,
 * with a random or null sign and one to seven records of random packed text. A version that does
 * not parse, or parses above 5, must leave the file byte for byte as it was and not report
 * kUpgraded. Any other version must upgrade, keep the record count, set note on records of type 1,
 * fill bak and exp, and put a '|' in the sign. A second upgrade of the same file must report
 * kUpgraded and leave the records unchanged.
 */
#include <random>

#include "document/loading/format_upgrade.h"
#include "loading_fixture.h"

namespace cantivo::document {
namespace {

using testing::DocumentFixture;
using testing::Row;

// Texts made of the characters the packed fields are split at, digits and a few others.
std::string randomText(std::mt19937& rng, int maxLength) {
  // Some pieces are several UTF-8 bytes or two characters, so maxLength counts pieces, not bytes.
  static const std::vector<std::string> pieces{",", "|", ";", "0", "4", "5", "9", "f", "d", "J",
                                               "x", "\u2558", "\u4e50", "\r\n", " "};
  // A length of 0 is allowed, so empty texts are generated too.
  std::uniform_int_distribution<int> len(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::string out;
  for (int n = len(rng); n > 0; --n) out += pieces[pick(rng)];
  return out;
}

class UpgradeFuzz : public DocumentFixture {};

TEST_F(UpgradeFuzz, RandomFieldsUpgradeOrLeaveTheFileAlone) {
  // A fixed seed keeps every run on the same documents.
  std::mt19937 rng(20261215);
  const char* versions[] = {"4.0;", "4.1;", "3", "5;", "6;", "", "x;", "4.5;1;2;"};
  for (int doc = 0; doc < 24; ++doc) {
    const std::string ver = versions[doc % 8];
    // Documents 0, 5, 10, 15 and 20 get a null sign.
    const bool nullSign = doc % 5 == 0;
    const QString file = makeDocument(QStringLiteral("f%1.cvd").arg(doc), ver,
                                      nullSign ? db::Value() : db::Value(randomText(rng, 40)));
    const int count = 1 + doc % 7;
    for (int i = 0; i < count; ++i) {
      Row r{{"t", static_cast<int>(rng() % 4)}, {"fn", rng() % 2 ? "rododudarodo" : "Arial"},
            {"datap", randomText(rng, 30)}};
      // About one record in three leaves bak unset, so the null checks after the upgrade test that
      // it gets filled.
      if (rng() % 3) r["bak"] = randomText(rng, 20);
      if (rng() % 3) r["exp"] = randomText(rng, 30);
      addRecord(file, r);
    }
    const QByteArray before = bytes(file);
    const UpgradeResult result = upgradeDocument(file, env);
    const std::optional<double> v = [&]() -> std::optional<double> {
      // std::stod throws on text with no leading number, so "" and "x;" are filtered out here; for
      // the rest it reads the leading number only, e.g. "4.5;1;2;" gives 4.5 and "6;" gives 6.
      if (ver.empty() || ver[0] == 'x') return std::nullopt;
      return std::stod(ver);
    }();
    // "6;" is above 5 and must be refused; "5;" gives exactly 5 and must upgrade.
    if (!v || *v > 5) {
      EXPECT_NE(result, UpgradeResult::kUpgraded) << ver;
      EXPECT_EQ(bytes(file), before) << ver;
      continue;
    }
    ASSERT_EQ(result, UpgradeResult::kUpgraded) << ver;
    const std::vector<Row> rows = records(file);
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    for (const Row& r : rows) {
      if (r.at("t").toInt() == 1) {
        EXPECT_TRUE(r.at("note").toBool());
      }
      EXPECT_FALSE(r.at("bak").isNull());
      EXPECT_FALSE(r.at("exp").isNull());
    }
    // This holds for the null signs too, so the upgrade writes a sign whenever it upgrades.
    EXPECT_NE(header(file).at("sign").toText().find('|'), std::string::npos);
    // A second rebuild changes nothing more.
    ASSERT_EQ(upgradeDocument(file, env), UpgradeResult::kUpgraded);
    EXPECT_EQ(records(file), rows) << ver;
  }
}

}  // namespace
}  // namespace cantivo::document
