/*
 * Registers a global test environment with gtest: SetUp creates one QApplication before any test
 * runs, and TearDown deletes it after they all finish.
 */
#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Widget tests need one QApplication for the whole run.
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "cantivo_test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

// Registration happens during static initialisation, before main runs the tests.
[[maybe_unused]] ::testing::Environment* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
