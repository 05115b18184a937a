// The product file of `setupkit build --product FILE` (TOML): what names a
// maker's product in its setup program. Every key is optional; a key left
// out keeps its default, the value product_template.cc's template shows,
// which is the stub's own. Values are checked here, before anything is
// written: a bad file gives one message naming the key, its line and why.
//
// Sections: the values; reading a file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "maker/archive/archive_check.h"
#include "segment/setup_options.h"

namespace maker {

// ---- The values ------------------------------------------------------------------------

struct PromoLink {
  std::string text;  // code page 936; a link with a url needs one
  std::string url;   // "http://..." or "https://...", or empty: opens nothing
};

// One language's texts, code page 936. In a [texts.TAG] table a text left
// out (none here) is the first language's.
template <typename Text>
struct LanguageTextsOf {
  std::string tag;  // "en", "zh-CN"
  Text title, hint, folderDialogTitle, promoLabel, link1Text, link2Text, windowTitle;
};
using LanguageTexts = LanguageTextsOf<std::string>;
using LanguageTable = LanguageTextsOf<std::optional<std::string>>;

struct ProductFile {
  // Code page 936 texts, for the constants segment and the window.
  std::string name;               // the install folder's last name, the shortcut's
  std::string program;            // inside the product, '\' separated, e.g. "Bin\Kelvoro.exe"
  std::string programPlace;       // "FILE:LINE: program" where the file names it; empty: the default
  std::string title;              // titleLabel's caption
  std::string hint;               // hintLabel's caption
  std::string folderDialogTitle;  // the folder dialog's prompt
  bool promoShown = true;         // promoLabel and both links shown
  std::string promoLabel;         // promoLabel's caption
  PromoLink link1, link2;

  // The version block (UTF-8 here; the block stores UTF-16).
  std::array<std::uint16_t, 4> version{};
  std::string productName, description, company, copyright, comments;

  // The languages the setup speaks, the user's own among them when it can
  // (segment::kKnownLanguages); the texts above are the first's, `texts`
  // the others' ([texts.TAG], in the file's order).
  std::vector<std::string> languages{"zh-CN"};
  std::vector<LanguageTable> texts;
  std::string windowTitle;      // the window's text (taskbar, window lists); empty: none
  bool unpackProgress = false;  // progress = "unpack": the bar follows the unpacking
  // Removal and upgrade: an uninstaller, an install record and an uninstall
  // entry (segment/setup_options.h); code page 936 texts.
  bool uninstall = false;
  std::string id;        // the entry's key name; empty: the name
  std::string aboutUrl;  // the entry's URLInfoAbout, https://; empty: none
  // How the setup program runs without a person and for whom (the options
  // record), and the licence the package manager's manifest names.
  bool unattended = false;                                // unattended = true
  segment::InstallScope scope = segment::InstallScope::kMachine;  // scope
  std::string license;  // UTF-8; empty: none given

  // Files, read whole; empty: the stub's own.
  std::string icon;  // a .ico file's bytes (checked by icon_file.h)
  std::string logo;  // a PNG or JPEG of at most kLogoWidth x kLogoHeight

  // Each language's texts, the first's from the top level, every other's
  // from its table over the first's. A folder dialog prompt left at the
  // template's default is "" (the setup's own words for it in that language).
  std::vector<LanguageTexts> textsByLanguage() const;
  // Whether the texts need the languages record: languages other than
  // zh-CN alone, or a window title.
  bool hasLanguagesOfItsOwn() const;

  // The program's name inside the product archive: '/' separated.
  std::string programEntry() const;
  // The install folder the setup falls back to: the stored fallback parent
  // (maker/text/flow_texts_and_defaults.txt), '\', the name.
  std::string fallbackDirectory() const;
  // What the archive must keep: the program, and entry names short enough
  // for the longer install folder, fallbackDirectory().
  ProductRules archiveRules() const;
};

// logoPicture's size: the largest logo.
inline constexpr int kLogoWidth = 303;
inline constexpr int kLogoHeight = 72;

// ---- Reading a file ----------------------------------------------------------------------

// Every default: the template read.
ProductFile defaultProductFile();

// Reads the product file at `path` (a path text of the port's; the file is
// UTF-8 TOML) over the defaults; the icon and logo named in it are found
// from the file's own folder and read whole (16 MiB at most). False, with
// *error one line "PATH:LINE: KEY: reason", when the file cannot be read,
// is no TOML, has a key not listed in the template, a value of the wrong
// type or one its key refuses.
bool readProductFile(const std::string& path, ProductFile* product, std::string* error);

// The same for a file's text already read; `shownPath` (UTF-8) names it in
// messages, `folder` is where its icon and logo are looked for.
bool parseProductFile(const std::string& text, const std::string& shownPath,
                      const std::filesystem::path& folder, ProductFile* product, std::string* error);

}  // namespace maker
