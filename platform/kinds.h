// The kinds' own properties (numbers from 8 on) and events: the names the
// program and the control code use for each number, and the schema that
// validation and setProperty check values against (kind_property_types.cc).
//
// Sections: per-kind property numbers; the schema.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/definition.h"

namespace platform {

// ---- Per-kind property numbers ------------------------------------------------------

namespace window_property {
inline constexpr std::int32_t kTitle = 8;
inline constexpr std::int32_t kBorderStyle = 9;
inline constexpr std::int32_t kBackgroundColour = 10;
inline constexpr std::int32_t kBackgroundPicture = 11;
inline constexpr std::int32_t kPictureMode = 12;
inline constexpr std::int32_t kBackgroundSound = 13;
inline constexpr std::int32_t kSoundRepeat = 14;
inline constexpr std::int32_t kSystemMenuBox = 15;
inline constexpr std::int32_t kMaximiseButton = 16;
inline constexpr std::int32_t kMinimiseButton = 17;
inline constexpr std::int32_t kStartPosition = 18;  // 0 as stored, 1 centred on the screen
inline constexpr std::int32_t kMovable = 19;
inline constexpr std::int32_t kIcon = 20;
inline constexpr std::int32_t kEnterMovesFocus = 21;
inline constexpr std::int32_t kEscCloses = 22;
inline constexpr std::int32_t kF1OpensHelp = 23;
inline constexpr std::int32_t kHelpFile = 24;
inline constexpr std::int32_t kHelpContext = 25;
inline constexpr std::int32_t kShownInTaskbar = 26;
inline constexpr std::int32_t kDraggedByBody = 27;
inline constexpr std::int32_t kShape = 28;
inline constexpr std::int32_t kAlwaysOnTop = 29;
inline constexpr std::int32_t kKeepTitleActive = 30;
inline constexpr std::int32_t kClassName = 31;
inline constexpr std::int32_t kStartCentred = 1;  // value of kStartPosition
}  // namespace window_property

namespace label_property {
inline constexpr std::int32_t kCaption = 8;
inline constexpr std::int32_t kTextEffect = 9;
inline constexpr std::int32_t kBorderStyle = 10;
inline constexpr std::int32_t kGradientBorderWidth = 11;
inline constexpr std::int32_t kGradientBorderColour1 = 12;
inline constexpr std::int32_t kGradientBorderColour2 = 13;
inline constexpr std::int32_t kGradientBorderColour3 = 14;
inline constexpr std::int32_t kFont = 15;
inline constexpr std::int32_t kTextColour = 16;
inline constexpr std::int32_t kBackgroundColour = 17;
inline constexpr std::int32_t kBackgroundPicture = 18;
inline constexpr std::int32_t kPictureMode = 19;
inline constexpr std::int32_t kGradientBackgroundMode = 20;
inline constexpr std::int32_t kGradientBackgroundColour1 = 21;
inline constexpr std::int32_t kGradientBackgroundColour2 = 22;
inline constexpr std::int32_t kGradientBackgroundColour3 = 23;
inline constexpr std::int32_t kHorizontalAlignment = 24;  // 0 left, 1 centre, 2 right
inline constexpr std::int32_t kWordWrap = 25;
inline constexpr std::int32_t kVerticalAlignment = 26;    // 0 top, 1 centre, 2 bottom
inline constexpr std::int32_t kDataSource = 27;
inline constexpr std::int32_t kDataColumn = 28;
// True: the caption is fitted into the label (smaller, on two lines, or
// with an ellipsis last) instead of cut at its edge.
inline constexpr std::int32_t kFitCaption = 29;
}  // namespace label_property

namespace link_property {
inline constexpr std::int32_t kCaption = 8;
inline constexpr std::int32_t kLinkKind = 9;  // 0 e-mail address, 1 web address
inline constexpr std::int32_t kMailAddress = 10;
inline constexpr std::int32_t kWebAddress = 11;
inline constexpr std::int32_t kNormalColour = 12;
inline constexpr std::int32_t kVisitedColour = 13;
inline constexpr std::int32_t kHoverColour = 14;
inline constexpr std::int32_t kBackgroundColour = 15;
inline constexpr std::int32_t kBorderStyle = 16;
inline constexpr std::int32_t kFont = 17;
}  // namespace link_property

namespace picbtn_property {
inline constexpr std::int32_t kButtonType = 8;  // 0 push button, 1 toggle button
inline constexpr std::int32_t kChecked = 9;
inline constexpr std::int32_t kNormalPicture = 10;
inline constexpr std::int32_t kHoverPicture = 11;
inline constexpr std::int32_t kPressedPicture = 12;
inline constexpr std::int32_t kDisabledPicture = 13;
inline constexpr std::int32_t kTransparentColour = 14;
// The caption drawn over the picture, centred, in its colour and size (an
// em height in pixels; 0: the window font's).
inline constexpr std::int32_t kCaption = 15;
inline constexpr std::int32_t kCaptionColour = 16;
inline constexpr std::int32_t kCaptionSize = 17;
}  // namespace picbtn_property

namespace picbox_property {
inline constexpr std::int32_t kBorderStyle = 8;
inline constexpr std::int32_t kBackgroundColour = 9;
inline constexpr std::int32_t kPicture = 10;
inline constexpr std::int32_t kDisplayMode = 11;  // 0 natural size, 1 stretched, 2 centred
inline constexpr std::int32_t kAnimate = 12;
inline constexpr std::int32_t kDataSource = 13;
inline constexpr std::int32_t kDataColumn = 14;
}  // namespace picbox_property

namespace superbtn_property {
inline constexpr std::int32_t kBtnStyle = 8;  // 0 flat, 1 three-dimensional, 2 rounded
inline constexpr std::int32_t kCheckBox = 9;
inline constexpr std::int32_t kChecked = 10;
inline constexpr std::int32_t kAlignStyle = 11;
inline constexpr std::int32_t kPressStyle = 12;  // 0 caption 1 right and 1 down, 1 2 down
inline constexpr std::int32_t kDrawBorder = 13;
inline constexpr std::int32_t kDrawFocus = 14;
inline constexpr std::int32_t kPicOut = 15;
inline constexpr std::int32_t kTransColorOut = 16;
inline constexpr std::int32_t kPicIn = 17;
inline constexpr std::int32_t kTransColorIn = 18;
inline constexpr std::int32_t kPicDisabled = 19;
inline constexpr std::int32_t kTransColorDisabled = 20;
inline constexpr std::int32_t kFont = 21;
inline constexpr std::int32_t kCaption = 22;
inline constexpr std::int32_t kDefaultColor = 23;
inline constexpr std::int32_t kFgColorOut = 24;
inline constexpr std::int32_t kBkColorOut = 25;
inline constexpr std::int32_t kFgColorIn = 26;
inline constexpr std::int32_t kBkColorIn = 27;
inline constexpr std::int32_t kFgColorFocus = 28;
inline constexpr std::int32_t kBkColorFocus = 29;
inline constexpr std::int32_t kStandardSound = 30;
inline constexpr std::int32_t kOverSound = 31;
inline constexpr std::int32_t kClickSound = 32;
inline constexpr std::int32_t kToolTip = 33;
inline constexpr std::int32_t kDefaultStyle = 34;
}  // namespace superbtn_property

// Border styles shared by Label, HyperLinker and PicBox.
enum class BorderStyle : std::int32_t {
  kNone = 0,
  kSunken = 1,         // client edge
  kRaised = 2,         // dialog frame
  kThin = 3,           // static edge
  kClientAndDialog = 4,
  kSingleLine = 5,     // one pixel in the window-frame colour
  kGradient = 6,       // Label only: drawn in its gradient colours
};

// ---- The schema -----------------------------------------------------------------------

// The type of property `number` of `kind` (common ones included), or none
// when the kind has no such property.
std::optional<ValueType> propertyType(Kind kind, std::int32_t number);

// The number of the kind's caption property (Label, HyperLinker, PicBtn, SuperBtn),
// or none.
std::optional<std::int32_t> captionProperty(Kind kind);

// The number of the kind's border-style property, or none.
std::optional<std::int32_t> borderStyleProperty(Kind kind);

// True when `eventIndex` is an event the kind fires: a window's created
// event, a button's click, the ZIP component's extractProgress (index 1).
bool hasEvent(Kind kind, std::int32_t eventIndex);

// A readable name for reports ("Label", "PicBtn", ...).
const char* kindName(Kind kind);

}  // namespace platform
