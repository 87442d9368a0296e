/*
 * Runs start-up or unloading steps in order, recording each step's name and each failure, and
 * stops at the first failure of a required step.
 */
#include "shell/startup/startup_steps.h"

#include <exception>

namespace cantivo::shell {

StepRun runSteps(const std::vector<Step>& steps,
                 const std::function<void(const StepFailure&)>& report) {
  StepRun result;
  for (const Step& step : steps) {
    result.ran.append(step.name);
    QString reason;
    bool ok = false;
    try {
      // A step without a run function counts as succeeded.
      ok = step.run ? step.run(&reason) : true;
    } catch (const std::exception& e) {
      // An exception makes the step fail with the exception's message as its reason, and ok stays
      // false.
      reason = QString::fromUtf8(e.what());
    } catch (...) {
      reason = QStringLiteral("unknown error");
    }
    if (ok) continue;
    StepFailure failure{step.name, reason, step.required};
    result.failures.push_back(failure);
    if (report) report(failure);
    if (step.required) {
      // Only a required step's failure clears completed; an optional step's failure is recorded
      // and the loop goes on.
      result.completed = false;
      break;
    }
  }
  return result;
}

}  // namespace cantivo::shell
