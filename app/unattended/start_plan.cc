// The start of a setup that takes unattended runs (see start_plan.h).
#include "app/unattended/start_plan.h"

#include "app/flow/exit_codes.h"
#include "app/languages/chosen_language.h"

namespace app::unattended {

std::string usageText() {
  const languages::Words& words = languages::words();
  std::string text = words.usageHeadText;
  for (const char* line : {words.usageSilentText, words.usageFolderText, words.usageLogText,
                           words.usageHelpText}) {
    text += std::string("\n\n") + line;
  }
  return text + "\n\n" + words.usageCodesText;
}

StartPlan planStart(const std::optional<std::string>& arguments, bool silentAsked) {
  StartPlan plan;
  std::string problem;
  if (!arguments || !readSwitches(*arguments, &plan.switches, &problem)) {
    plan.action = StartAction::kMessage;
    plan.quiet = silentAsked || plan.switches.silent;
    plan.exitCode = flow::kExitBadCommandLine;
    plan.message = std::string(languages::words().badSwitchText) + "\n" + problem + "\n\n" + usageText();
    return plan;
  }
  if (plan.switches.usage) {
    plan.action = StartAction::kMessage;
    plan.exitCode = flow::kExitInstalled;
    plan.message = usageText();
    return plan;
  }
  plan.action = plan.switches.silent ? StartAction::kSilent : StartAction::kWindow;
  return plan;
}

}  // namespace app::unattended
