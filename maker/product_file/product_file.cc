// Reads a product file (see product_file.h) with toml++, built without
// exceptions: a parse failure is a result, and nothing is thrown through
// this file.
//
// Sections: messages; values by type; each key's rule; the walk.
#include "maker/product_file/product_file.h"

#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "maker/archive/name_rules.h"
#include "maker/files/file_bytes.h"
#include "maker/product_file/product_template.h"
#include "maker/program_image/icon_file.h"
#include "maker/program_image/logo_check.h"
#include "maker/text/code_page_936.h"
#include "maker/text/flow_texts_and_defaults.h"
#include "maker/text/text_path.h"
#include "maker/text/unwritable_character.h"
#include "port/characters.h"
#include "port/port.h"
#include "segment/language_set.h"

namespace maker {

std::string ProductFile::programEntry() const {
  std::string entry = program;
  for (char& c : entry) {
    if (c == '\\') c = '/';
  }
  return entry;
}

std::string ProductFile::fallbackDirectory() const {
  return std::string(flow_texts_and_defaults::fallbackParent) + "\\" + name;
}

ProductRules ProductFile::archiveRules() const {
  return {programEntry(), longestNameUnder(fallbackDirectory().size()), programPlace};
}

std::vector<LanguageTexts> ProductFile::textsByLanguage() const {
  // A prompt left at the template's is the setup's own words, in each language.
  const std::string prompt =
      folderDialogTitle == defaultProductFile().folderDialogTitle ? "" : folderDialogTitle;
  const LanguageTexts first{languages.front(), title,     hint,      prompt,
                            promoLabel,        link1.text, link2.text, windowTitle};
  std::vector<LanguageTexts> out{first};
  for (std::size_t i = 1; i < languages.size(); ++i) {
    LanguageTexts language = first;
    language.tag = languages[i];
    for (const LanguageTable& table : texts) {
      if (table.tag != language.tag) continue;
      const std::pair<std::string*, const std::optional<std::string>*> fields[] = {
          {&language.title, &table.title},           {&language.hint, &table.hint},
          {&language.folderDialogTitle, &table.folderDialogTitle},
          {&language.promoLabel, &table.promoLabel}, {&language.link1Text, &table.link1Text},
          {&language.link2Text, &table.link2Text},   {&language.windowTitle, &table.windowTitle}};
      for (const auto& [field, given] : fields) {
        if (*given) *field = **given;
      }
    }
    out.push_back(language);
  }
  return out;
}

bool ProductFile::hasLanguagesOfItsOwn() const {
  return languages.size() != 1 || languages.front() != "zh-CN" || !windowTitle.empty();
}

namespace {

namespace fs = std::filesystem;

// ---- Messages --------------------------------------------------------------------------

// Where a key is and what the messages call it.
struct Place {
  const std::string& path;  // the product file, as given
  std::string key;          // "name", "promo.link1.url"
  std::uint32_t line;
};

bool refuse(const Place& place, const std::string& why, std::string* error) {
  *error = place.path + ":" + std::to_string(place.line) + ": " + place.key + ": " + why;
  return false;
}

Place placeOf(const std::string& path, const std::string& key, const toml::node& node) {
  return {path, key, static_cast<std::uint32_t>(node.source().begin.line)};
}

const char* typeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    default: return "a date or time";
  }
}

// ---- Values by type --------------------------------------------------------------------

bool textOf(const Place& place, const toml::node& node, std::string* text, std::string* error) {
  if (!node.is_string()) {
    return refuse(place, std::string("must be a text in double quotes, not ") + typeName(node),
                  error);
  }
  *text = node.as_string()->get();
  return true;
}

// Why a text has no code page 936 form, naming its character.
std::string unwritable(const std::string& utf8) {
  return "holds " + unwritableCharacter(utf8) +
         ", a character that code page 936 (GBK) cannot write; replace it or leave it out";
}

// "machine" (installed for every user, elevated) or "user" (for the
// current user, without elevation).
bool readScope(const Place& place, const toml::node& node, segment::InstallScope* scope,
               std::string* error) {
  std::string text;
  if (!textOf(place, node, &text, error)) return false;
  if (text != "machine" && text != "user") return refuse(place, "must be \"machine\" or \"user\"", error);
  *scope = text == "user" ? segment::InstallScope::kUser : segment::InstallScope::kMachine;
  return true;
}

// A text as code page 936 bytes, the form the setup program shows.
bool codePageText(const Place& place, const toml::node& node, std::string* out,
                  std::string* error) {
  std::string utf8;
  if (!textOf(place, node, &utf8, error)) return false;
  if (utf8.find('\0') != std::string::npos) return refuse(place, "holds a NUL character", error);
  if (!utf8ToCodePage936(utf8, out)) return refuse(place, unwritable(utf8), error);
  return true;
}

// ---- Each key's rule -------------------------------------------------------------------

// A name a folder can have on Windows.
const char* folderNameProblem(const std::string& name) {
  if (name.empty()) return "must not be empty";
  if (name.size() > 64) return "is longer than 64 bytes";
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return "holds a control character";
  }
  // By bytes, not characters: a double-byte character whose trail byte is
  // 0x5C '\' or 0x7C '|' is refused too, so the folder's name is one name
  // to a tool that walks the path by bytes as to one that walks it by
  // characters.
  for (char c : name) {
    if (port::isRefusedInNames(c)) {
      return "a folder name cannot hold \\ / : * ? \" < > | (nor a character whose code page "
             "936 form has one of those bytes)";
    }
  }
  if (name.back() == '.' || name.back() == ' ') return "a folder name cannot end in a dot or a space";
  if (port::isDeviceName(name.data(), name.size())) {
    return "is a device name (CON, NUL, COM1, ...), which Windows opens instead of a folder";
  }
  return nullptr;
}

bool readName(const Place& place, const toml::node& node, ProductFile* product,
              std::string* error) {
  std::string name;
  if (!codePageText(place, node, &name, error)) return false;
  if (const char* problem = folderNameProblem(name)) return refuse(place, problem, error);
  product->name = name;
  return true;
}

bool readProgram(const Place& place, const toml::node& node, ProductFile* product,
                 std::string* error) {
  // '\' turned to '/' while the text is UTF-8, where a backslash is always
  // one; code page 936 can have 0x5C as a trail byte.
  std::string utf8, entry;
  if (!textOf(place, node, &utf8, error)) return false;
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  if (utf8.find('\0') != std::string::npos) return refuse(place, "holds a NUL character", error);
  if (!utf8ToCodePage936(utf8, &entry)) return refuse(place, unwritable(utf8), error);
  if (entry.empty() || entry.back() == '/') return refuse(place, "must name a file", error);
  if (const char* problem = nameProblem(entry)) return refuse(place, problem, error);
  // No trail byte is 0x2F, and nameProblem refused 0x5C: '/' back to '\'.
  for (char& c : entry) {
    if (c == '/') c = '\\';
  }
  product->program = entry;
  product->programPlace = place.path + ":" + std::to_string(place.line) + ": " + place.key;
  return true;
}

bool readVersion(const Place& place, const toml::node& node, ProductFile* product,
                 std::string* error) {
  std::string text;
  if (!textOf(place, node, &text, error)) return false;
  const char* kWhy = "must be four numbers a.b.c.d, each at most 65535";
  std::array<std::uint16_t, 4> parts{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
      if (value > 65535) return refuse(place, kWhy, error);
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 5) return refuse(place, kWhy, error);
    parts[i] = static_cast<std::uint16_t>(value);
    if (i + 1 < parts.size()) {
      if (at >= text.size() || text[at] != '.') return refuse(place, kWhy, error);
      ++at;
    }
  }
  if (at != text.size()) return refuse(place, kWhy, error);
  product->version = parts;
  return true;
}

bool readAddress(const Place& place, const toml::node& node, std::string* url,
                 std::string* error) {
  std::string text;
  if (!textOf(place, node, &text, error)) return false;
  if (text.empty()) {
    url->clear();
    return true;
  }
  std::string lower = text.substr(0, 8);
  for (char& c : lower) c = port::asciiLower(c);
  const std::size_t scheme = lower.rfind("https://", 0) == 0  ? 8
                             : lower.rfind("http://", 0) == 0 ? 7
                                                              : 0;
  if (scheme == 0) return refuse(place, "must start with https:// or http://", error);
  if (text.size() == scheme || text[scheme] == '/') return refuse(place, "names no host", error);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '"') {
      return refuse(place,
                    "must be printable ASCII without spaces or quotes (write other characters "
                    "percent-encoded)",
                    error);
    }
  }
  *url = text;
  return true;
}

// The uninstall entry's key name: a registry key's name, below its parent.
bool readId(const Place& place, const toml::node& node, ProductFile* product, std::string* error) {
  std::string id;
  if (!codePageText(place, node, &id, error)) return false;
  if (id.size() > 100) return refuse(place, "is longer than 100 bytes", error);
  for (char c : id) {
    if (static_cast<unsigned char>(c) < 0x20) return refuse(place, "holds a control character", error);
    // A code page 936 trail byte can be 0x5C, which the registry would split at.
    if (c == '\\') {
      return refuse(place, "cannot hold \\ (nor a character whose code page 936 form has it)", error);
    }
  }
  product->id = id;
  return true;
}

// The uninstall entry's web address: as a link's, but https:// only.
bool readAboutUrl(const Place& place, const toml::node& node, ProductFile* product,
                  std::string* error) {
  std::string url;
  if (!readAddress(place, node, &url, error)) return false;
  std::string scheme = url.substr(0, 8);
  for (char& c : scheme) c = port::asciiLower(c);
  if (!url.empty() && scheme != "https://") {
    return refuse(place, "must start with https://", error);
  }
  product->aboutUrl = url;
  return true;
}

// The most bytes an icon or logo file may have.
inline constexpr std::uintmax_t kLargestFile = 16u << 20;

// A file named (in UTF-8) relative to the product file's folder, read whole.
bool readNamedFile(const Place& place, const toml::node& node, const fs::path& folder,
                   std::string* bytes, std::string* shownPath, std::string* error) {
  std::string name;
  if (!textOf(place, node, &name, error)) return false;
  bytes->clear();
  if (name.empty()) return true;  // the stub's own
  fs::path file = fs::u8path(name);
  if (file.is_relative()) file = folder / file;
  *shownPath = utf8Of(file);
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(file, failure);
  if (failure) return refuse(place, "cannot read " + *shownPath + ": " + failure.message(), error);
  if (size > kLargestFile) return refuse(place, *shownPath + " is larger than 16 MiB", error);
  std::ifstream in(file, std::ios::binary);
  bytes->resize(static_cast<std::size_t>(size));
  if (!in.read(bytes->data(), static_cast<std::streamsize>(bytes->size()))) {
    return refuse(place, "cannot read " + *shownPath, error);
  }
  return true;
}

bool readIcon(const Place& place, const toml::node& node, const fs::path& folder,
              ProductFile* product, std::string* error) {
  std::string bytes, shown;
  if (!readNamedFile(place, node, folder, &bytes, &shown, error)) return false;
  if (!bytes.empty()) {
    IconFile icon;
    std::string why;
    if (!readIconFile(bytes, &icon, &why)) return refuse(place, shown + " is not an icon: " + why, error);
  }
  product->icon = bytes;
  return true;
}

bool readLogo(const Place& place, const toml::node& node, const fs::path& folder,
              ProductFile* product, std::string* error) {
  std::string bytes, shown;
  if (!readNamedFile(place, node, folder, &bytes, &shown, error)) return false;
  if (!bytes.empty()) {
    std::string why;
    if (!checkLogo(bytes, kLogoWidth, kLogoHeight, &why)) return refuse(place, shown + ": " + why, error);
  }
  product->logo = bytes;
  return true;
}

// ---- The walk --------------------------------------------------------------------------

class Walk {
 public:
  Walk(const std::string& path, const fs::path& folder, ProductFile* product,
       std::string* error)
      : path_(path), folder_(folder), product_(product), error_(error) {}

  bool top(const toml::table& table) {
    for (auto&& [key, node] : table) {
      const std::string name(key.str());
      const Place place = placeOf(path_, name, node);
      if (!topKey(name, place, node)) return false;
    }
    return languageTablesListed() && languageLinksHaveTexts();
  }

 private:
  bool topKey(const std::string& key, const Place& place, const toml::node& node) {
    ProductFile& p = *product_;
    if (key == "name") return readName(place, node, &p, error_);
    if (key == "program") return readProgram(place, node, &p, error_);
    if (key == "version") return readVersion(place, node, &p, error_);
    if (key == "product_name") return textOf(place, node, &p.productName, error_);
    if (key == "description") return textOf(place, node, &p.description, error_);
    if (key == "company") return textOf(place, node, &p.company, error_);
    if (key == "copyright") return textOf(place, node, &p.copyright, error_);
    if (key == "comments") return textOf(place, node, &p.comments, error_);
    if (key == "icon") return readIcon(place, node, folder_, &p, error_);
    if (key == "logo") return readLogo(place, node, folder_, &p, error_);
    if (key == "title") return codePageText(place, node, &p.title, error_);
    if (key == "hint") return codePageText(place, node, &p.hint, error_);
    if (key == "folder_dialog_title") return codePageText(place, node, &p.folderDialogTitle, error_);
    if (key == "uninstall") return flag(place, node, &p.uninstall);
    if (key == "id") return readId(place, node, &p, error_);
    if (key == "about_url") return readAboutUrl(place, node, &p, error_);
    if (key == "promo") return promo(place, node);
    if (key == "languages") return languages(place, node);
    if (key == "texts") return texts(place, node);
    if (key == "window_title") return codePageText(place, node, &p.windowTitle, error_);
    if (key == "progress") return progress(place, node);
    if (key == "unattended") return flag(place, node, &p.unattended);
    if (key == "scope") return readScope(place, node, &p.scope, error_);
    if (key == "license") return textOf(place, node, &p.license, error_);
    return unknown(place);
  }

  bool promo(const Place& place, const toml::node& node) {
    if (!node.is_table()) {
      return refuse(place, std::string("must be a table ([promo]), not ") + typeName(node), error_);
    }
    for (auto&& [key, value] : *node.as_table()) {
      const std::string name(key.str());
      const Place inner = placeOf(path_, "promo." + name, value);
      bool done;
      if (name == "show") {
        done = flag(inner, value, &product_->promoShown);
      } else if (name == "label") {
        done = codePageText(inner, value, &product_->promoLabel, error_);
      } else if (name == "link1") {
        done = link(inner, value, &product_->link1);
      } else if (name == "link2") {
        done = link(inner, value, &product_->link2);
      } else {
        return unknown(inner);
      }
      if (!done) return false;
    }
    return true;
  }

  bool link(const Place& place, const toml::node& node, PromoLink* out) {
    if (!node.is_table()) {
      return refuse(place,
                    std::string("must be a table { text = \"...\", url = \"https://...\" }, not ") +
                        typeName(node),
                    error_);
    }
    for (auto&& [key, value] : *node.as_table()) {
      const std::string name(key.str());
      const Place inner = placeOf(path_, place.key + "." + name, value);
      bool done;
      if (name == "text") {
        done = codePageText(inner, value, &out->text, error_);
      } else if (name == "url") {
        done = readAddress(inner, value, &out->url, error_);
      } else {
        return unknown(inner);
      }
      if (!done) return false;
    }
    if (!out->url.empty() && out->text.empty()) {
      return refuse(place,
                    "a link with a url needs a text (text = \"...\"); without one the setup "
                    "shows an empty place that opens the address",
                    error_);
    }
    return true;
  }

  // ---- Languages ----

  bool languages(const Place& place, const toml::node& node) {
    const char* kKnown = "the setup speaks \"zh-CN\" (Chinese, simplified) and \"en\" (English)";
    if (!node.is_array()) {
      return refuse(place, std::string("must be a list of language tags such as [\"en\", \"zh-CN\"], not ") +
                               typeName(node), error_);
    }
    std::vector<std::string> tags;
    for (const toml::node& item : *node.as_array()) {
      std::string tag;
      if (!textOf(place, item, &tag, error_)) return false;
      if (segment::knownLanguage(tag) == nullptr) {
        return refuse(place, "\"" + tag + "\" is not a language the setup speaks; " + kKnown, error_);
      }
      if (std::find(tags.begin(), tags.end(), tag) != tags.end()) {
        return refuse(place, "names \"" + tag + "\" twice", error_);
      }
      tags.push_back(tag);
    }
    if (tags.empty()) return refuse(place, "must name at least one language", error_);
    product_->languages = tags;
    return true;
  }

  bool texts(const Place& place, const toml::node& node) {
    if (!node.is_table()) {
      return refuse(place, std::string("must be tables [texts.TAG], not ") + typeName(node), error_);
    }
    for (auto&& [key, value] : *node.as_table()) {
      const Place inner = placeOf(path_, "texts." + std::string(key.str()), value);
      if (!value.is_table()) {
        return refuse(inner, std::string("must be a table [") + inner.key + "], not " + typeName(value),
                      error_);
      }
      LanguageTable table;
      table.tag = std::string(key.str());
      for (auto&& [name, text] : *value.as_table()) {
        const std::string field(name.str());
        const Place at = placeOf(path_, inner.key + "." + field, text);
        std::optional<std::string>* out = field == "title"                 ? &table.title
                                          : field == "hint"                ? &table.hint
                                          : field == "folder_dialog_title" ? &table.folderDialogTitle
                                          : field == "window_title"        ? &table.windowTitle
                                                                           : nullptr;
        if (out != nullptr) {
          if (!codePageText(at, text, &out->emplace(), error_)) return false;
        } else if (field == "promo") {
          if (!promoTexts(at, text, &table)) return false;
        } else {
          return unknown(at);
        }
      }
      product_->texts.push_back(table);
      tablePlaces_.push_back(inner);
    }
    return true;
  }

  // A language table's promo texts: label, link1 and link2, all texts (the
  // links' addresses are the first language's).
  bool promoTexts(const Place& place, const toml::node& node, LanguageTable* table) {
    if (!node.is_table()) {
      return refuse(place, std::string("must be a table { label = \"...\", link1 = \"...\", link2 = \"...\" }, not ") +
                               typeName(node), error_);
    }
    for (auto&& [name, text] : *node.as_table()) {
      const std::string field(name.str());
      const Place at = placeOf(path_, place.key + "." + field, text);
      std::optional<std::string>* out = field == "label"   ? &table->promoLabel
                                        : field == "link1" ? &table->link1Text
                                        : field == "link2" ? &table->link2Text
                                                           : nullptr;
      if (out == nullptr) return unknown(at);
      if (!text.is_string()) {
        return refuse(at, std::string("must be the link's text in double quotes (its url is the "
                                      "first language's), not ") + typeName(text), error_);
      }
      if (!codePageText(at, text, &out->emplace(), error_)) return false;
      if (out != &table->promoLabel && out->value().empty()) {
        emptyLinkTexts_.push_back({at, field == "link1" ? 1 : 2});
      }
    }
    return true;
  }

  // A language's empty link text where the link has a url, known only once
  // the whole file is read: the setup would show that language an empty
  // place that opens the address.
  bool languageLinksHaveTexts() {
    for (const auto& [place, number] : emptyLinkTexts_) {
      const PromoLink& link = number == 1 ? product_->link1 : product_->link2;
      if (!link.url.empty()) {
        return refuse(place,
                      "a link with a url needs a text (promo.link" + std::to_string(number) +
                          " has one); without one the setup shows an empty place that opens the "
                          "address",
                      error_);
      }
    }
    return true;
  }

  // Every [texts.TAG] is one of the languages after the first.
  bool languageTablesListed() {
    const std::vector<std::string>& tags = product_->languages;
    for (std::size_t i = 0; i < product_->texts.size(); ++i) {
      const std::string& tag = product_->texts[i].tag;
      if (!tags.empty() && tag == tags.front()) {
        return refuse(tablePlaces_[i], "\"" + tag + "\" is the first language, whose texts are the "
                                       "top-level keys", error_);
      }
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
        return refuse(tablePlaces_[i], "\"" + tag + "\" is not in languages", error_);
      }
    }
    return true;
  }

  bool progress(const Place& place, const toml::node& node) {
    std::string value;
    if (!textOf(place, node, &value, error_)) return false;
    if (value != "animation" && value != "unpack") {
      return refuse(place, "must be \"animation\" (the bar fills in about ten seconds) or "
                           "\"unpack\" (it follows the unpacking)", error_);
    }
    product_->unpackProgress = value == "unpack";
    return true;
  }

  bool flag(const Place& place, const toml::node& node, bool* value) {
    if (!node.is_boolean()) {
      return refuse(place, std::string("must be true or false, not ") + typeName(node), error_);
    }
    *value = node.as_boolean()->get();
    return true;
  }

  bool unknown(const Place& place) {
    *error_ = place.path + ":" + std::to_string(place.line) + ": unknown key '" + place.key +
              "' (setupkit build --help lists the keys)";
    return false;
  }

  const std::string& path_;
  const fs::path& folder_;
  ProductFile* product_;
  std::string* error_;
  std::vector<Place> tablePlaces_;  // where each of product_->texts is
  std::vector<std::pair<Place, int>> emptyLinkTexts_;  // a language's "" for link 1 or 2
};

bool parseOver(const std::string& text, const std::string& path, const fs::path& folder,
               ProductFile* product, std::string* error) {
  toml::parse_result parsed = toml::parse(std::string_view(text), std::string_view(path));
  if (!parsed) {
    const toml::parse_error& failure = parsed.error();
    *error = path + ":" + std::to_string(failure.source().begin.line) +
             ": not a TOML file: " + std::string(failure.description());
    return false;
  }
  return Walk(path, folder, product, error).top(parsed.table());
}

}  // namespace

ProductFile defaultProductFile() {
  // Parsed once: every product file is read over it, and textsByLanguage
  // compares a prompt with its.
  static const ProductFile kDefault = [] {
    ProductFile product;
    std::string error;
    // The template is ours and always reads; a failure here is a fault of the build.
    if (!parseOver(kProductTemplate, "product-template", ".", &product, &error)) std::abort();
    product.programPlace.clear();  // the default program: no maker's file names it
    return product;
  }();
  return kDefault;
}

bool parseProductFile(const std::string& text, const std::string& path, const fs::path& folder,
                      ProductFile* product, std::string* error) {
  *product = defaultProductFile();
  if (!parseOver(text, path, folder, product, error)) return false;
  // The version block takes any company; the uninstall entry takes the program's texts.
  std::string publisher;
  if (product->uninstall && !utf8ToCodePage936(product->company, &publisher)) {
    *error = path + ": company: " + unwritable(product->company) +
             " (the uninstall entry, uninstall = true, shows it)";
    return false;
  }
  return true;
}

bool readProductFile(const std::string& path, ProductFile* product, std::string* error) {
  std::string text, reason;
  if (!readFileBytes(path, &text, &reason)) {
    *error = "the product file: " + reason;
    return false;
  }
  const fs::path file = pathOfText(path);
  const fs::path parent = file.parent_path();
  return parseProductFile(text, utf8Of(file), parent.empty() ? fs::path(".") : parent, product, error);
}

}  // namespace maker
