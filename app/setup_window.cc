// The stored definition of SetupWindow. Sections: the window's settings;
// the settings of each control kind; the controls; the bindings.
#include "app/setup_window.h"

#include <array>
#include <span>

#include "app/flow/flow.h"
#include "app/flow/removal.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/word_sets.h"
#include "app/pictures/embedded_pictures.h"
#include "app/window_texts.h"
#include "platform/kinds.h"
#include "text_fit/text_places.h"

namespace app {
namespace {

using namespace platform;

// Describes one window as constant tables and offers it in two forms. Small builder functions turn
// the few values that vary between like controls into full rows of settings; kControls ties each
// table to an id, place and parent, and kSetupWindow joins window settings, controls and event
// bindings. setupWindow() hands out that constant. setupWindowWith() fills a static LookedWindow
// instead: it copies the tables a look can change, writes the look's texts and logo into them,
// then points copied controls at the copies. The constants are never written, so both forms can
// exist side by side.
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kDark = rgb(47, 47, 47);      // the window's background
constexpr Colour kOrange = rgb(255, 128, 0);   // links under the pointer

// ---- The window ----------------------------------------------------------------------------

namespace wp = window_property;
// Each row pairs a property number with a value of the matching type. A look leaves this table
// alone, because lookInto changes control settings only, so both forms of the window share it, the
// empty title included.
constexpr Setting kWindowSettings[] = {
    textSetting(wp::kTitle, ""),
    integerSetting(wp::kBorderStyle, 0),
    colourSetting(wp::kBackgroundColour, kDark),
    bytesSetting(wp::kBackgroundPicture, {}),
    integerSetting(wp::kPictureMode, 1),
    bytesSetting(wp::kBackgroundSound, {}),
    integerSetting(wp::kSoundRepeat, 0),
    logicalSetting(wp::kSystemMenuBox, true),
    logicalSetting(wp::kMaximiseButton, false),
    logicalSetting(wp::kMinimiseButton, false),
    integerSetting(wp::kStartPosition, wp::kStartCentred),
    logicalSetting(wp::kMovable, true),
    bytesSetting(wp::kIcon, {}),  // none: the program's application icon
    logicalSetting(wp::kEnterMovesFocus, false),
    logicalSetting(wp::kEscCloses, true),
    logicalSetting(wp::kF1OpensHelp, false),
    textSetting(wp::kHelpFile, ""),
    integerSetting(wp::kHelpContext, 0),
    logicalSetting(wp::kShownInTaskbar, true),
    logicalSetting(wp::kDraggedByBody, false),
    integerSetting(wp::kShape, 0),
    logicalSetting(wp::kAlwaysOnTop, false),
    logicalSetting(wp::kKeepTitleActive, false),
    textSetting(wp::kClassName, ""),
};

// ---- Labels ----------------------------------------------------------------------------------

namespace lp = label_property;
// Everything the four labels share; caption, colours, alignment and
// whether the caption is fitted (the maker's texts) or cut (the path) vary.
constexpr std::array<Setting, 22> labelSettings(const char* caption, Colour text, Colour background,
                                                std::int32_t horizontalAlignment, bool fit) {
  return {
      textSetting(lp::kCaption, caption),
      integerSetting(lp::kTextEffect, 0),
      integerSetting(lp::kBorderStyle, 0),
      integerSetting(lp::kGradientBorderWidth, 8),
      colourSetting(lp::kGradientBorderColour1, rgb(128, 128, 128)),
      colourSetting(lp::kGradientBorderColour2, rgb(255, 255, 255)),
      colourSetting(lp::kGradientBorderColour3, rgb(128, 128, 128)),
      bytesSetting(lp::kFont, {}),
      colourSetting(lp::kTextColour, text),
      colourSetting(lp::kBackgroundColour, background),
      bytesSetting(lp::kBackgroundPicture, {}),
      integerSetting(lp::kPictureMode, 1),
      integerSetting(lp::kGradientBackgroundMode, 0),
      colourSetting(lp::kGradientBackgroundColour1, rgb(128, 128, 128)),
      colourSetting(lp::kGradientBackgroundColour2, rgb(255, 255, 255)),
      colourSetting(lp::kGradientBackgroundColour3, rgb(128, 128, 128)),
      integerSetting(lp::kHorizontalAlignment, horizontalAlignment),
      logicalSetting(lp::kWordWrap, false),
      integerSetting(lp::kVerticalAlignment, 1),
      textSetting(lp::kDataSource, ""),
      textSetting(lp::kDataColumn, ""),
      logicalSetting(lp::kFitCaption, fit),
  };
}

constexpr auto kTitleLabelSettings = labelSettings(texts::titleCaption, kWhite, kDark, 0, true);
constexpr auto kPromoLabelSettings = labelSettings(texts::promoCaption, kWhite, kDark, 0, true);
constexpr auto kPathLabelSettings = labelSettings("", kBlack, kWhite, 0, false);
constexpr auto kHintLabelSettings = labelSettings(texts::hintCaption, kWhite, kDark, 1, true);

// ---- Links -----------------------------------------------------------------------------------

namespace hp = link_property;
// Both links start with an empty web address, and only lookInto fills it in, so the links of plain
// setupWindow() carry none. The mail address stays empty in both forms.
constexpr std::array<Setting, 10> linkSettings(const char* caption, Colour normal) {
  return {
      textSetting(hp::kCaption, caption),
      integerSetting(hp::kLinkKind, 1),
      textSetting(hp::kMailAddress, ""),
      textSetting(hp::kWebAddress, ""),
      colourSetting(hp::kNormalColour, normal),
      colourSetting(hp::kVisitedColour, kWhite),
      colourSetting(hp::kHoverColour, kOrange),
      colourSetting(hp::kBackgroundColour, kDark),
      integerSetting(hp::kBorderStyle, 0),
      bytesSetting(hp::kFont, {}),
  };
}

// The two links differ in caption and normal colour only: yellow here, light blue for the second.
// Visited and hover colours come from linkSettings and are the same for both.
constexpr auto kPromoLink1Settings = linkSettings(texts::promoLink1Caption, rgb(255, 255, 0));
constexpr auto kPromoLink2Settings = linkSettings(texts::promoLink2Caption, rgb(128, 128, 255));

// ---- Picture buttons -------------------------------------------------------------------------

namespace pb = picbtn_property;
// Push buttons with no pressed or disabled picture and no transparent colour;
// the install and finish buttons' captions are drawn over their pictures in
// white, at their places' sizes.
constexpr std::array<Setting, 10> picButtonSettings(std::span<const std::uint8_t> normal,
                                                    std::span<const std::uint8_t> hover,
                                                    const char* caption = "",
                                                    std::int32_t captionSize = 0) {
  return {
      integerSetting(pb::kButtonType, 0),
      logicalSetting(pb::kChecked, false),
      bytesSetting(pb::kNormalPicture, normal),
      bytesSetting(pb::kHoverPicture, hover),
      bytesSetting(pb::kPressedPicture, {}),
      bytesSetting(pb::kDisabledPicture, {}),
      colourSetting(pb::kTransparentColour, kDefaultColour),
      textSetting(pb::kCaption, caption),
      colourSetting(pb::kCaptionColour, kWhite),
      integerSetting(pb::kCaptionSize, captionSize),
  };
}

using text_fit::placeSize;
using text_fit::TextPlace;
constexpr const languages::Words& kOwnWords = languages::kWordSets[0];

// The pictures are stored whole in the program's read-only data.
constexpr auto kFinishButtonSettings =
    picButtonSettings(pictures::kFinishPicture, {}, kOwnWords.finishCaption,
                      placeSize(TextPlace::kFinishButton).textSize);
constexpr auto kInstallButtonSettings =
    picButtonSettings(pictures::kInstallPicture, pictures::kInstallHoverPicture,
                      kOwnWords.installCaption, placeSize(TextPlace::kInstallButton).textSize);
constexpr auto kCloseButtonSettings =
    picButtonSettings(pictures::kClosePicture, pictures::kCloseHoverPicture);

// ---- Picture boxes ---------------------------------------------------------------------------

namespace bp = picbox_property;
// The border style comes in as an enum so that callers cannot pass a bare number by mistake; the
// cast turns it into the integer that the settings row stores.
constexpr std::array<Setting, 7> picBoxSettings(BorderStyle border, Colour background,
                                                std::span<const std::uint8_t> picture) {
  return {
      integerSetting(bp::kBorderStyle, static_cast<std::int32_t>(border)),
      colourSetting(bp::kBackgroundColour, background),
      bytesSetting(bp::kPicture, picture),
      integerSetting(bp::kDisplayMode, 0),
      logicalSetting(bp::kAnimate, true),
      textSetting(bp::kDataSource, ""),
      textSetting(bp::kDataColumn, ""),
  };
}

constexpr auto kProgressFrameSettings = picBoxSettings(BorderStyle::kSingleLine, kDark, {});
// No picture and no border, so the white background is all there is of the bar. It is told apart
// from the frame by kDark behind it.
constexpr auto kProgressBarSettings = picBoxSettings(BorderStyle::kNone, kWhite, {});
constexpr auto kLogoPictureSettings =
    picBoxSettings(BorderStyle::kNone, kDark, pictures::kLogoPicture);

// ---- The browse button -----------------------------------------------------------------------

namespace sb = superbtn_property;
constexpr Setting kBrowseButtonSettings[] = {
    integerSetting(sb::kBtnStyle, 0),
    logicalSetting(sb::kCheckBox, false),
    logicalSetting(sb::kChecked, false),
    integerSetting(sb::kAlignStyle, 0),
    integerSetting(sb::kPressStyle, 0),
    logicalSetting(sb::kDrawBorder, false),
    logicalSetting(sb::kDrawFocus, false),
    bytesSetting(sb::kPicOut, {}),
    colourSetting(sb::kTransColorOut, kDefaultColour),
    bytesSetting(sb::kPicIn, {}),
    colourSetting(sb::kTransColorIn, kDefaultColour),
    bytesSetting(sb::kPicDisabled, {}),
    colourSetting(sb::kTransColorDisabled, kDefaultColour),
    bytesSetting(sb::kFont, {}),
    textSetting(sb::kCaption, kOwnWords.browseCaption),
    logicalSetting(sb::kDefaultColor, false),
    colourSetting(sb::kFgColorOut, kBlack),
    colourSetting(sb::kBkColorOut, rgb(0, 136, 255)),
    colourSetting(sb::kFgColorIn, kBlack),
    colourSetting(sb::kBkColorIn, rgb(216, 216, 0)),
    colourSetting(sb::kFgColorFocus, kBlack),
    colourSetting(sb::kBkColorFocus, rgb(0, 128, 128)),
    logicalSetting(sb::kStandardSound, false),
    bytesSetting(sb::kOverSound, {}),
    bytesSetting(sb::kClickSound, {}),
    textSetting(sb::kToolTip, ""),
    integerSetting(sb::kDefaultStyle, 0),
};

// ---- The controls, in stored order -----------------------------------------------------------

constexpr std::uint32_t W = kSetupWindowElement;

// A control at (left, top) as large as its text's place.
constexpr Rect at(std::int32_t left, std::int32_t top, TextPlace place) {
  return {left, top, placeSize(place).width, placeSize(place).height};
}

constexpr ControlDefinition kControls[] = {
    // stored name, identifier, kind, id, geometry, parent, visible, tab stop, tab order, settings
    {texts::titleLabelName, "titleLabel", Kind::kLabel, kTitleLabel, at(0, 0, TextPlace::kTitle), W,
     true, false, 0, kTitleLabelSettings},
    {texts::promoLink2Name, "promoLink2", Kind::kHyperLinker, kPromoLink2, at(304, 235, TextPlace::kPromoLink2), W,
     true, false, 0, kPromoLink2Settings},
    {texts::promoLink1Name, "promoLink1", Kind::kHyperLinker, kPromoLink1, at(216, 235, TextPlace::kPromoLink1), W,
     true, false, 0, kPromoLink1Settings},
    {texts::promoLabelName, "promoLabel", Kind::kLabel, kPromoLabel, at(144, 235, TextPlace::kPromoLabel), W,
     true, false, 0, kPromoLabelSettings},
    {texts::finishButtonName, "finishButton", Kind::kPicBtn, kFinishButton, at(160, 144, TextPlace::kFinishButton), W,
     false, false, 0, kFinishButtonSettings},
    {texts::progressFrameName, "progressFrame", Kind::kPicBox, kProgressFrame, {13, 184, 508, 24}, W,
     false, false, 0, kProgressFrameSettings},
    {texts::progressBarName, "progressBar", Kind::kPicBox, kProgressBar, {2, 2, 0, 18},
     kProgressFrame, true, false, 0, kProgressBarSettings},
    {texts::zipComponentName, "zipComponent", Kind::kZip, kZipComponent, {504, 72, 26, 26}, W,
     false, false, 0, {}},
    {texts::browseButtonName, "browseButton", Kind::kSuperBtn, kBrowseButton, at(409, 144, TextPlace::kBrowseButton), W,
     true, true, 0, kBrowseButtonSettings},
    {texts::installButtonName, "installButton", Kind::kPicBtn, kInstallButton, at(142, 181, TextPlace::kInstallButton), W,
     true, false, 0, kInstallButtonSettings},
    {texts::pathLabelName, "pathLabel", Kind::kLabel, kPathLabel, {64, 144, 344, 24}, W,
     true, false, 0, kPathLabelSettings},
    {texts::hintLabelName, "hintLabel", Kind::kLabel, kHintLabel, at(116, 104, TextPlace::kHint), W,
     true, false, 0, kHintLabelSettings},
    {texts::logoPictureName, "logoPicture", Kind::kPicBox, kLogoPicture, {116, 40, 303, 72}, W,
     true, false, 0, kLogoPictureSettings},
    {texts::closeButtonName, "closeButton", Kind::kPicBtn, kCloseButton, {492, 2, 35, 20}, W,
     true, false, 0, kCloseButtonSettings},
};

// ---- The bindings ----------------------------------------------------------------------------

constexpr EventBinding kBindings[] = {
    {W, kCreatedEvent, flow::onCreated, "creation handler"},
    {kBrowseButton, kClickEvent, flow::onBrowseClicked, "browse handler"},
    {kInstallButton, kClickEvent, flow::onInstallClicked, "install handler"},
    {kFinishButton, kClickEvent, flow::onFinishClicked, "finish handler"},
    {kCloseButton, kClickEvent, flow::onCloseClicked, "close handler"},
    {W, kCloseRequestEvent, flow::onCloseClicked, "close handler"},
};

// The removal role: the same controls, the browse button removing.
constexpr EventBinding kRemovalBindings[] = {
    {W, kCreatedEvent, flow::onRemovalCreated, "removal creation handler"},
    {kBrowseButton, kClickEvent, flow::onRemoveClicked, "remove handler"},
    {kCloseButton, kClickEvent, flow::onRemovalCancelled, "removal close handler"},
};

// The bindings name controls by id and not by position or address, which is why LookedWindow can
// swap in its own control array and keep the same bindings.
constexpr WindowDefinition kSetupWindow = {
    kSetupWindowId, kSetupWindowElement, {50, 50, 535, 260}, true,
    kWindowSettings, kControls, kBindings,
};

// ---- The maker's look ------------------------------------------------------------------------

// Copies of the settings the look changes, and of the controls pointing at them.
struct LookedWindow {
  std::array<Setting, kTitleLabelSettings.size()> title = kTitleLabelSettings;
  std::array<Setting, kHintLabelSettings.size()> hint = kHintLabelSettings;
  std::array<Setting, kPromoLabelSettings.size()> promoLabel = kPromoLabelSettings;
  std::array<Setting, kPromoLink1Settings.size()> link1 = kPromoLink1Settings;
  std::array<Setting, kPromoLink2Settings.size()> link2 = kPromoLink2Settings;
  std::array<Setting, kLogoPictureSettings.size()> logo = kLogoPictureSettings;
  std::array<Setting, std::size(kBrowseButtonSettings)> browse = std::to_array(kBrowseButtonSettings);
  std::array<Setting, kInstallButtonSettings.size()> install = kInstallButtonSettings;
  std::array<Setting, kFinishButtonSettings.size()> finish = kFinishButtonSettings;
  std::array<Setting, std::size(kWindowSettings)> settings = std::to_array(kWindowSettings);
  std::array<ControlDefinition, std::size(kControls)> controls{};
  std::array<EventBinding, std::size(kBindings) + 1> bindings{};
  WindowDefinition window = kSetupWindow;
};

// Overwrites the text of every row with this property number. If no row has it, nothing changes
// and the caller is not told, so the number must come from the property set of that control's
// kind.
void setText(std::span<Setting> settings, std::int32_t number, const char* text) {
  for (Setting& setting : settings) {
    if (setting.number == number) setting.text = text;
  }
}

// zipComponent's extractProgress, bound when the bar follows the unpacking.
constexpr EventBinding kExtractProgressBinding = {
    kZipComponent, zip_component::kExtractProgressEvent, flow::onExtractProgress,
    "extract progress handler"};

void bindingsInto(const WindowChoices& choices, LookedWindow* w) {
  if (!choices.unpackProgress) return;
  std::size_t count = 0;
  for (const EventBinding& binding : kBindings) w->bindings[count++] = binding;
  w->bindings[count++] = kExtractProgressBinding;
  w->window.bindings = {w->bindings.data(), count};
}

// The chosen words and title, which every window has.
void wordsInto(const WindowChoices& language, LookedWindow* w) {
  setText(w->browse, sb::kCaption, language.words->browseCaption);
  setText(w->install, pb::kCaption, language.words->installCaption);
  setText(w->finish, pb::kCaption, language.words->finishCaption);
  if (language.windowTitle != nullptr) setText(w->settings, wp::kTitle, language.windowTitle);
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    ControlDefinition control = kControls[i];
    if (control.controlId == kBrowseButton) control.settings = w->browse;
    if (control.controlId == kInstallButton) control.settings = w->install;
    if (control.controlId == kFinishButton) control.settings = w->finish;
    w->controls[i] = control;
  }
  w->window.settings = w->settings;
  w->window.controls = w->controls;
}

void lookInto(const segment::WindowLook& look, LookedWindow* w) {
  setText(w->title, lp::kCaption, look.title);
  setText(w->hint, lp::kCaption, look.hint);
  setText(w->promoLabel, lp::kCaption, look.promoLabel);
  setText(w->link1, hp::kCaption, look.link1Text);
  setText(w->link1, hp::kWebAddress, look.link1Url);
  setText(w->link2, hp::kCaption, look.link2Text);
  setText(w->link2, hp::kWebAddress, look.link2Url);
  if (look.logo.count > 0) {
    for (Setting& setting : w->logo) {
      if (setting.number == bp::kPicture) {
        setting = bytesSetting(bp::kPicture, {look.logo.bytes, static_cast<std::size_t>(look.logo.count)});
      }
    }
  }
  for (ControlDefinition& control : w->controls) {
    const bool promo = control.controlId == kPromoLabel || control.controlId == kPromoLink1 ||
                       control.controlId == kPromoLink2;
    if (promo && !look.promoShown) control.visible = false;
    switch (control.controlId) {
      case kTitleLabel: control.settings = w->title; break;
      case kHintLabel: control.settings = w->hint; break;
      case kPromoLabel: control.settings = w->promoLabel; break;
      case kPromoLink1: control.settings = w->link1; break;
      case kPromoLink2: control.settings = w->link2; break;
      case kLogoPicture: control.settings = w->logo; break;
      default: break;
    }
  }
}

}  // namespace

// Refers to a compile-time constant, so there is nothing to set up and no look can alter it.
const WindowDefinition& setupWindow() { return kSetupWindow; }

const WindowDefinition& setupWindowWith(const WindowChoices& choices) {
  static LookedWindow looked;
  static const WindowDefinition& window = [&]() -> const WindowDefinition& {
    wordsInto(choices, &looked);
    bindingsInto(choices, &looked);
    if (choices.look != nullptr) lookInto(*choices.look, &looked);
    return looked.window;
  }();
  return window;
}

const WindowDefinition& removalWindowWith(const WindowChoices& choices) {
  static LookedWindow looked;
  static const WindowDefinition& window = [&]() -> const WindowDefinition& {
    wordsInto(choices, &looked);
    if (choices.look != nullptr) lookInto(*choices.look, &looked);
    setText(looked.browse, sb::kCaption, choices.words->removeCaption);
    for (ControlDefinition& control : looked.controls) {
      if (control.controlId == kInstallButton) control.visible = false;
    }
    looked.window.bindings = kRemovalBindings;
    return looked.window;
  }();
  return window;
}

}  // namespace app
