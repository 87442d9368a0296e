#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cantivo::shell {

// One step of start-up or unloading. A step fails by returning false with a reason or by
// throwing; a required step's failure stops the run, an optional one's is reported and the
// run goes on.
struct Step {
  QString name;
  bool required = true;
  std::function<bool(QString* reason)> run;
};

struct StepFailure {
  QString name;
  QString reason;
  bool required = false;
};

struct StepRun {
  bool completed = true;          // false when a required step failed
  QStringList ran;                // names of the steps that ran, in order
  std::vector<StepFailure> failures;
};

// Runs steps in order. report is told of every failure as it happens.
StepRun runSteps(const std::vector<Step>& steps,
                 const std::function<void(const StepFailure&)>& report = {});

}  // namespace cantivo::shell
