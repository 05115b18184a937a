// Each kind's property types (the schema of kinds.h): the type of each
// property number from 8 on, in number order, as the kinds' property tables
// give them; and from them the caption and border-style numbers, the events
// and the kinds' names.
#include "platform/kinds.h"

#include <array>
#include <span>

namespace platform {
namespace {

constexpr ValueType I = ValueType::kInteger;
constexpr ValueType L = ValueType::kLogical;
constexpr ValueType C = ValueType::kColour;
constexpr ValueType T = ValueType::kText;
constexpr ValueType B = ValueType::kBytes;

// Numbers 0 to 7: left, top, width, height, tag, visible, disable, MousePointer.
constexpr std::array kCommon = {I, I, I, I, T, L, L, I};

// Numbers from 8 on, per kind.
constexpr std::array kWindowTypes = {T, I, C, B, I, B, I, L, L, L, I, L,
                                     B, L, L, L, T, I, L, L, I, L, L, T};
constexpr std::array kLabelTypes = {T, I, I, I, C, C, C, B, C, C, B,
                                    I, I, C, C, C, I, L, I, T, T, L};
constexpr std::array kLinkTypes = {T, I, T, T, C, C, C, C, I, B};
constexpr std::array kPicBtnTypes = {I, L, B, B, B, B, C, T, C, I};
constexpr std::array kPicBoxTypes = {I, C, B, I, L, T, T};
constexpr std::array kSuperBtnTypes = {I, L, L, I, I, L, L, B, C, B, C, B, C, B,
                                       T, L, C, C, C, C, C, C, L, B, B, T, I};

std::span<const ValueType> kindTypes(Kind kind) {
  switch (kind) {
    case Kind::kWindow: return kWindowTypes;
    case Kind::kLabel: return kLabelTypes;
    case Kind::kHyperLinker: return kLinkTypes;
    case Kind::kPicBtn: return kPicBtnTypes;
    case Kind::kPicBox: return kPicBoxTypes;
    case Kind::kSuperBtn: return kSuperBtnTypes;
    case Kind::kZip: return {};
  }
  return {};
}

}  // namespace

std::optional<ValueType> propertyType(Kind kind, std::int32_t number) {
  if (number < 0) return std::nullopt;
  if (kind == Kind::kZip) return std::nullopt;  // the component has no properties
  if (number < kFirstKindProperty) return kCommon[static_cast<std::size_t>(number)];
  std::span<const ValueType> types = kindTypes(kind);
  auto index = static_cast<std::size_t>(number - kFirstKindProperty);
  if (index >= types.size()) return std::nullopt;
  return types[index];
}

std::optional<std::int32_t> captionProperty(Kind kind) {
  switch (kind) {
    case Kind::kLabel: return label_property::kCaption;
    case Kind::kHyperLinker: return link_property::kCaption;
    case Kind::kSuperBtn: return superbtn_property::kCaption;
    case Kind::kPicBtn: return picbtn_property::kCaption;
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> borderStyleProperty(Kind kind) {
  switch (kind) {
    case Kind::kLabel: return label_property::kBorderStyle;
    case Kind::kHyperLinker: return link_property::kBorderStyle;
    case Kind::kPicBox: return picbox_property::kBorderStyle;
    default: return std::nullopt;
  }
}

bool hasEvent(Kind kind, std::int32_t eventIndex) {
  switch (kind) {
    case Kind::kWindow: return eventIndex == kCreatedEvent || eventIndex == kCloseRequestEvent;
    case Kind::kPicBtn:
    case Kind::kSuperBtn: return eventIndex == kClickEvent;
    case Kind::kZip: return eventIndex == 1;  // extractProgress
    default: return false;
  }
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::kWindow: return "window";
    case Kind::kLabel: return "Label";
    case Kind::kHyperLinker: return "HyperLinker";
    case Kind::kPicBtn: return "PicBtn";
    case Kind::kPicBox: return "PicBox";
    case Kind::kSuperBtn: return "SuperBtn";
    case Kind::kZip: return "ZIP";
  }
  return "?";
}

}  // namespace platform
