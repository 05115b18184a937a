// SetupWindow: the setup program's one window, declared as data. Its ids are
// what the flow addresses controls by; setupWindow() is the whole stored
// definition that the platform validates and builds.
#pragma once

#include <cstdint>

#include "platform/definition.h"
#include "segment/window_look.h"

namespace app {

namespace languages {
struct Words;  // app/languages/word_sets.h, generated
}  // namespace languages

inline constexpr std::uint32_t kSetupWindowId = 0x52010001;
inline constexpr std::uint32_t kSetupWindowElement = 0x06010000;  // the window as element 0

// Control ids, in stored order.
inline constexpr std::uint32_t kTitleLabel = 0x160117f3;
inline constexpr std::uint32_t kPromoLink2 = 0x160117f2;
inline constexpr std::uint32_t kPromoLink1 = 0x160117f1;
inline constexpr std::uint32_t kPromoLabel = 0x160117f0;
inline constexpr std::uint32_t kFinishButton = 0x160117eb;
inline constexpr std::uint32_t kProgressFrame = 0x160117e9;
inline constexpr std::uint32_t kProgressBar = 0x160117ea;
inline constexpr std::uint32_t kZipComponent = 0x160117e3;
inline constexpr std::uint32_t kBrowseButton = 0x160117d6;
inline constexpr std::uint32_t kInstallButton = 0x160117d5;
inline constexpr std::uint32_t kPathLabel = 0x160117d2;
inline constexpr std::uint32_t kHintLabel = 0x160117d1;
inline constexpr std::uint32_t kLogoPicture = 0x160117cd;
inline constexpr std::uint32_t kCloseButton = 0x16010002;

// The stored definition: window settings, the fourteen controls in stored
// (and stacking) order, and the event bindings; its words are the setup's
// own language's (zh-CN).
const platform::WindowDefinition& setupWindow();

// What one run's window shows, and how its bar moves.
struct WindowChoices {
  const languages::Words* words;     // the buttons' captions
  const segment::WindowLook* look;   // the maker's look in that language; nullptr: the stub's
  const char* windowTitle;           // the window's text; nullptr or "": none
  bool unpackProgress = false;       // the bar follows the unpacking (flow/unpack_progress.h)
};

// The stored definition with the chosen words on the buttons, the window's
// title when there is one, zipComponent's extractProgress bound to the
// flow's handler when the bar follows the unpacking, and the maker's look (the payload's window look
// record) in place of the stub's own: the captions of titleLabel,
// hintLabel, promoLabel and both links, the links' web addresses, the logo
// when the record carries one, and promoLabel and the links hidden when
// the row is not shown. The texts point into the image, which outlives the
// window; the definition is made once, on the first call.
const platform::WindowDefinition& setupWindowWith(const WindowChoices& choices);

// The window of the removal role (app/flow/removal.h) with the same
// choices: browseButton captioned as the remove button, installButton
// hidden, the removal's handlers bound.
const platform::WindowDefinition& removalWindowWith(const WindowChoices& choices);



}  // namespace app
