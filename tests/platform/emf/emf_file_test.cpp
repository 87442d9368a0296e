/*
 * Tests for AtomicFile, which writes a target through a temporary file in the target's own folder.
 * create makes that temporary file, and commit writes the bytes and puts them at the target.
 * discard, or destruction without commit, removes the temporary file and leaves any old target as
 * it was. Each test works in a folder of its own, and entries() counts what remains there, showing
 * that no temporary file outlives its object.
 */
#include "platform/emf/emf_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace cantivo::platform::emf {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name keep the folders of different runs and tests apart.
    dir_ = fs::temp_directory_path() /
           ("cantivo-emf-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  std::size_t entries() const { return std::size_t(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

TEST_F(AtomicFileTest, TargetAppearsOnlyOnCommit) {
  const fs::path target = dir_ / "page.emf";
  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::exists(f.temporaryPath()));
  EXPECT_EQ(f.temporaryPath().parent_path(), dir_);
  const std::uint8_t bytes[] = {'E', 'M', 'F', 0};
  ASSERT_TRUE(f.commit(bytes));
  EXPECT_EQ(contents(target), std::string("EMF\0", 4));
  EXPECT_EQ(entries(), 1u);  // no temporary file left
}

TEST_F(AtomicFileTest, UncommittedWriteKeepsTheOldFile) {
  const fs::path target = dir_ / "page.emf";
  put(target, "old");
  {
    AtomicFile f;
    ASSERT_TRUE(f.create(target));
  }
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(entries(), 1u);

  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  f.discard();
  EXPECT_FALSE(f.isOpen());
  // After discard the object is closed, so commit returns false and the old contents stay.
  EXPECT_FALSE(f.commit({}));
  EXPECT_EQ(contents(target), "old");
}

TEST_F(AtomicFileTest, CommitReplacesAnExistingFile) {
  const fs::path target = dir_ / "page.emf";
  put(target, "old contents that are longer");
  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  ASSERT_TRUE(f.commit(bytes));
  EXPECT_EQ(contents(target), "new");
}

TEST_F(AtomicFileTest, CreateFailsWithAReason) {
  struct Case {
    fs::path target;
    const char* what;
  };
  const Case cases[] = {
      {dir_ / "missing" / "page.emf", "folder does not exist"},
      {dir_, "target is a folder"},
      {fs::path(), "empty name"},
  };
  // Each failure must give a non-empty reason and leave the object closed, and the final count
  // shows that no file was made.
  for (const Case& k : cases) {
    AtomicFile f;
    std::string error;
    EXPECT_FALSE(f.create(k.target, &error)) << k.what;
    EXPECT_FALSE(error.empty()) << k.what;
    EXPECT_FALSE(f.isOpen()) << k.what;
  }
  EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, FailedRenameLeavesNoTemporaryFile) {
  // The target turns into a folder after the temporary file was made: the rename fails.
  const fs::path target = dir_ / "page.emf";
  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  // Turning the target into a folder with something inside makes the final rename fail once commit
  // reaches it.
  fs::create_directories(target / "inside");
  std::string error;
  const std::uint8_t bytes[] = {1, 2, 3};
  // commit reports the failure, and afterwards only the folder is left, so the temporary file was
  // removed.
  EXPECT_FALSE(f.commit(bytes, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(entries(), 1u);  // only the folder
  EXPECT_TRUE(fs::is_directory(target));
}

// Writers on many threads at once (the player control allows one object per thread): every one
// gets its own scratch name. A race on the name generator shows under ThreadSanitizer.
TEST_F(AtomicFileTest, WritersOnManyThreadsGetTheirOwnScratchNames) {
  constexpr int kThreads = 16;
  constexpr int kFilesEach = 8;
  std::vector<std::vector<fs::path>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread holds eight open files for one target at once, so names must differ within a
      // thread as well as across threads; all of them are dropped uncommitted when the lambda
      // ends.
      std::vector<AtomicFile> files(kFilesEach);
      for (int i = 0; i < kFilesEach; ++i) {
        if (files[std::size_t(i)].create(dir_ / ("t" + std::to_string(t) + ".emf")))
          names[std::size_t(t)].push_back(files[std::size_t(i)].temporaryPath());
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::set<fs::path> distinct;
  for (const auto& list : names) {
    EXPECT_EQ(list.size(), std::size_t(kFilesEach));
    distinct.insert(list.begin(), list.end());
  }
  // 16 threads times 8 files gives 128 temporary names, all distinct.
  EXPECT_EQ(distinct.size(), std::size_t(kThreads * kFilesEach));
  EXPECT_EQ(entries(), 0u);  // every uncommitted scratch file removed
}

}  // namespace
}  // namespace cantivo::platform::emf
