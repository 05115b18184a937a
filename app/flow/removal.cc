// The removal role's handlers (see removal.h).
#include "app/flow/removal.h"

#include "app/flow/control_properties.h"
#include "app/flow/messages.h"
#include "app/languages/chosen_language.h"
#include "port/characters.h"
#include "segment/constants_segment.h"

namespace app::flow {
namespace {

// A function-local static, built on first use and empty until setRemovalFolder is called; setter
// and getter share this one string.
std::string& folder() {
  static std::string removal;
  return removal;
}

}  // namespace

void setRemovalFolder(const std::string& path) { folder() = path; }
const std::string& removalFolder() { return folder(); }

int removeProduct(platform::Platform& platform, bool silent) {
  const platform::RemovalOutcome outcome = platform.removeInstalled(removalFolder().c_str());
  // Every result but kRemoved gives the same exit code; silent only decides whether the message is
  // shown first.
  if (outcome.result == platform::RemovalOutcome::Result::kRemoved) return kRemoved;
  if (!silent) platform.showMessage(languages::messageTitle().c_str(), removalFailedMessage(outcome).c_str());
  return kNotAllRemoved;
}

void onRemovalCreated(platform::Platform& platform) {
  std::string shown = removalFolder();
  // Trims only the displayed copy: "C:\App\" shows as "C:\App", while "C:\" has three characters
  // and keeps its separator, since "C:" alone would not name the root. removeProduct still gets
  // the stored folder.
  if (shown.size() > 3 && port::endsWithSeparator(shown)) shown.pop_back();
  setInstallDirectory(platform, shown);
  const std::string question = std::string(languages::words().removeQuestionText) +
                               segment::setupConstants().shortcutDescription + languages::words().removeQuestionEndText;
  platform.setProperty({kSetupWindowId, kHintLabel, platform::label_property::kCaption},
                       platform::Value::ofText(question));
}

void onRemoveClicked(platform::Platform& platform) {
  setVisible(platform, kBrowseButton, false);
  // Not silent, so a failure's message comes up before endProgram receives the code.
  platform.endProgram(removeProduct(platform, false));
}

void onRemovalCancelled(platform::Platform& platform) { platform.endProgram(kRemovalCancelled); }

}  // namespace app::flow
