/*
 * Tests three startup helpers. runSteps runs named steps in order and collects their failures.
 * serveStartupCommandLine decides what to open for a parsed command line. CommandLineReceiver
 * queues received texts until the window is ready. FakeHost implements CommandHost by appending
 * one word per call to calls, and its flags set what each call returns. Each test compares the
 * recorded calls, in order, with the expected ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/startup/command_server.h"
#include "shell/startup/startup_steps.h"

namespace cantivo::shell {
namespace {

TEST(RunSteps, OptionalFailureIsReportedAndRunGoesOnRequiredStops) {
  QStringList reported;
  // Each Step has a name, a required flag and a function that may set a reason and returns
  // success. A thrown exception counts as a failure with its message as the reason. The required
  // "fonts" step fails and stops the run, so "never" does not run. Optional failures are reported
  // and the run goes on.
  const std::vector<Step> steps{
      {"seed", true, [](QString*) { return true; }},
      {"skins", false, [](QString* why) { *why = "no skin"; return false; }},
      {"keys.cfg", false, [](QString*) -> bool { throw std::runtime_error("read-only"); }},
      {"fonts", true, [](QString* why) { *why = "missing"; return false; }},
      {"never", true, [](QString*) { return true; }},
  };
  const StepRun run = runSteps(steps, [&](const StepFailure& f) { reported.append(f.name + ":" + f.reason); });
  EXPECT_FALSE(run.completed);
  EXPECT_EQ(run.ran, (QStringList{"seed", "skins", "keys.cfg", "fonts"}));
  EXPECT_EQ(reported, (QStringList{"skins:no skin", "keys.cfg:read-only", "fonts:missing"}));
  ASSERT_EQ(run.failures.size(), 3u);
  EXPECT_TRUE(run.failures[2].required);
}

TEST(RunSteps, AllOptionalFailuresStillComplete) {
  // The optional "midi" step fails, yet "window" still runs and the run counts as completed.
  const StepRun run = runSteps({{"midi", false, [](QString*) { return false; }},
                                {"window", true, [](QString*) { return true; }}});
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.ran.size(), 2);
}

class FakeHost : public CommandHost {
 public:
  // Records "gate" and returns the gate flag. The receiver tests show that false stops the text
  // before raise and open.
  bool DoTxttemp() override { calls.append("gate"); return gate; }
  void raiseWindow() override { calls.append("raise"); }
  bool openDocumentPath(const QString& p) override { calls.append("open " + p); return openOk; }
  bool openUntitled() override { calls.append("untitled"); return true; }
  bool OpenRecentFile() override {
    calls.append("start dialog");
    return recentOpened;
  }
  bool hasOpenDocument() const override { return documentOpen; }
  void serveLink(const QString& l) override { calls.append("link " + l); }
  QStringList calls;
  bool gate = true;
  bool openOk = true;
  // recentOpened is what OpenRecentFile returns, and documentOpen is what hasOpenDocument reports;
  // the two are set apart.
  bool recentOpened = false;
  bool documentOpen = false;
};

TEST(ServeStartup, EachKindOfCommandLine) {
  // Per the table, a document that opens is the only call made, and a failed open is followed by
  // an untitled document. Empty text shows the start dialog, then an untitled document only if the
  // dialog reported nothing opened and no document is open. A UI link gets an untitled document
  // before the link is served. A score link is served alone.
  struct Case {
    const char* text;
    bool openOk;
    bool recentOpened;
    QStringList want;
    bool documentOpen = false;
  } cases[] = {
      {"/d/a.cvd", true, false, {"open /d/a.cvd"}},
      // A document that cannot be opened still leaves one to work on.
      {"/d/bad.cvd", false, false, {"open /d/bad.cvd", "untitled"}},
      {"", true, false, {"start dialog", "untitled"}},
      {"", true, true, {"start dialog"}},
      // New or Open chosen in the start dialog: it reports false, yet a document is open.
      {"", true, false, {"start dialog"}, true},
      {"NOTAX://h/CVUI.asp", true, false, {"untitled", "link h/CVUI.asp"}},
      {"notax://h/CVshow.asp?id=1", true, false, {"link h/CVshow.asp?id=1"}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.openOk = c.openOk;
    host.recentOpened = c.recentOpened;
    host.documentOpen = c.documentOpen;
    serveStartupCommandLine(parseCommandLine(c.text), host);
    EXPECT_EQ(host.calls, c.want) << c.text;
  }
}

// Before setReady(true), received texts only queue. Readiness serves them in arrival order, each
// as gate, raise, open. Once ready, a new text is served at once.
TEST(CommandLineReceiver, QueuesUntilReadyThenServesInOrder) {
  FakeHost host;
  CommandLineReceiver receiver(host);
  receiver.receive("/d/one.cvd");
  receiver.receive("/d/two.cvd");
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_EQ(receiver.queued().size(), 2);
  receiver.setReady(true);
  EXPECT_EQ(host.calls, (QStringList{"gate", "raise", "open /d/one.cvd", "gate", "raise",
                                     "open /d/two.cvd"}));
  host.calls.clear();
  receiver.receive("/d/three.cvd");
  EXPECT_EQ(host.calls, (QStringList{"gate", "raise", "open /d/three.cvd"}));
  EXPECT_TRUE(receiver.queued().isEmpty());
}

// "/a.cv" is too short and opens nothing. With the gate refused, the last call is "gate", so
// neither raise nor open follows. The ten-character "/d/ok.cvd_" opens.
TEST(CommandLineReceiver, ShortTextsAndRefusedGateOpenNothing) {
  FakeHost host;
  CommandLineReceiver receiver(host);
  receiver.setReady(true);
  receiver.receive("/a.cv");  // 5 characters
  EXPECT_FALSE(host.calls.join(";").contains("open"));
  host.gate = false;
  receiver.receive("/d/long.cvd");
  EXPECT_EQ(host.calls.last(), "gate");
  host.gate = true;
  receiver.receive("/d/ok.cvd_");
  EXPECT_EQ(host.calls.last(), "open /d/ok.cvd_");
}

// A dialog opened while serving one text (the window becomes not ready) holds back the rest.
TEST(CommandLineReceiver, BecomingBusyWhileServingKeepsTheRestQueued) {
  // Makes the receiver not ready from inside openDocumentPath. The receiver checks readiness
  // between queued texts, so the second stays queued until setReady(true) is called again.
  struct BusyHost : FakeHost {
    CommandLineReceiver* r = nullptr;
    bool openDocumentPath(const QString& p) override {
      r->setReady(false);
      return FakeHost::openDocumentPath(p);
    }
  } host;
  CommandLineReceiver receiver(host);
  host.r = &receiver;
  receiver.receive("/d/one.cvd");
  receiver.receive("/d/two.cvd");
  receiver.setReady(true);
  EXPECT_EQ(receiver.queued(), QStringList{"/d/two.cvd"});
  receiver.setReady(true);
  EXPECT_TRUE(receiver.queued().isEmpty());
}

}  // namespace
}  // namespace cantivo::shell
