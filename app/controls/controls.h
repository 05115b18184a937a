// The setup window's control kinds: one file per kind, each with its paint
// routine and its reaction to input, plus the pure choices (colours, text,
// layout) that drawing makes, kept apart so they can be tested anywhere.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/control.h"

namespace app::controls {

// ---- Factories, one per kind (label.cc, hyperlinker.cc, ...) ------------------------

std::unique_ptr<platform::ControlBehaviour> makeLabel(const platform::ElementState& element);
std::unique_ptr<platform::ControlBehaviour> makeHyperLinker(const platform::ElementState& element);
std::unique_ptr<platform::ControlBehaviour> makePicBtn(const platform::ElementState& element);
std::unique_ptr<platform::ControlBehaviour> makePicBox(const platform::ElementState& element);
std::unique_ptr<platform::ControlBehaviour> makeSuperBtn(const platform::ElementState& element);

// Every visual kind with its factory, for the platform to build windows with
// (kind_factories.cc).
std::span<const platform::KindBehaviour> controlKinds();

// ---- Pure choices ------------------------------------------------------------------------

// A Label's text layout from its alignment and word-wrap settings.
platform::TextLayout labelLayout(const platform::ElementState& label);

// A HyperLinker's text: the caption, or the address of its link kind when
// the caption is empty ("mailto:" is not shown).
std::string linkText(const platform::ElementState& link);
// Hover colour while the pointer is over it, else the visited colour once
// an address was opened, else the normal colour.
platform::Colour linkTextColour(const platform::ElementState& link, bool hover, bool visited);
// What a press on the link opens: the web address for kind 1, "mailto:"
// and the e-mail address for kind 0; "" (nothing) when that address is empty.
std::string linkAddress(const platform::ElementState& link);

// A flat SuperBtn's colours: the "In" pair while the pointer is over it or
// it is pressed, else the "Focus" pair while it has the keyboard focus,
// else the "Out" pair.
struct ButtonColours {
  platform::Colour background;
  platform::Colour text;
};
ButtonColours superButtonColours(const platform::ElementState& button, bool hover, bool pressed,
                                 bool focused);

// The push-type PicBtn's states.
enum class PicBtnState : std::uint8_t { kNormal, kHover, kPressed };

// A PicBtn's pictures, by role, and which of them it has.
enum class PicBtnPicture : std::uint8_t { kNone, kNormal, kHover, kPressed, kDisabled };
struct PicBtnPictures {
  bool normal, hover, pressed, disabled;
};
// The picture a PicBtn shows: while enabled, that of its state (hover or
// pressed) when it has one, else the normal one; while disabled, the
// disabled one when it has one, else as when enabled; kNone when the
// chosen picture is missing too.
PicBtnPicture picBtnPicture(PicBtnState state, bool enabled, PicBtnPictures present);

}  // namespace app::controls
