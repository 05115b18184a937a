// The rules an undo folder's names keep (see undo_entry_rules.h).
#include "platform/undo_entry_rules.h"

#include "port/characters.h"
#include "port/full_path.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "port/wide_text.h"
#include "zip_component/target_paths.h"

namespace platform {
namespace {

// Every single-byte character is one a name may hold, and no component is
// empty or "."; the first component is not the undo folder.
bool charactersAndComponentsAllowed(const std::string& name) {
  std::size_t componentStart = 0;
  for (std::size_t at = 0; at <= name.size();) {
    const bool atEnd = at == name.size();
    const std::size_t length =
        atEnd ? 1 : port::codePage936CharacterLength(name.data(), at, name.size());
    const char c = atEnd ? '\\' : name[at];
    if (length == 1) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
          (c != '\\' && port::isRefusedInNames(c))) {
        return false;  // '/' among them: the lists never hold one
      }
      if (c == '\\') {
        const std::string component = name.substr(componentStart, at - componentStart);
        if (component.empty() || component == ".") return false;
        if (componentStart == 0 && port::isUndoFolderName(component.data(), component.size())) {
          return false;
        }
        componentStart = at + 1;
      }
    }
    at += length;
  }
  return true;
}

}  // namespace

bool isTrustedUndoName(const std::string& base, const std::string& name) {
  port::WideText wide;
  if (name.empty() || !port::wideFromCodePage936(name, &wide)) return false;
  if (base.size() + name.size() >= port::kMaxPath) return false;
  if (!charactersAndComponentsAllowed(name)) return false;
  if (zip_component::nameRefusal(name) != zip_component::ExtractFailure::kNone) return false;
  return port::resolvesInside(base + name, base);
}

}  // namespace platform
