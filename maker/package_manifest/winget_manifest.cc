// The package manager's manifest texts (see winget_manifest.h). Every text
// value is a YAML double-quoted scalar with JSON's escapes, so no value can
// be read as another type or break the document.
#include "maker/package_manifest/winget_manifest.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace maker {
namespace {

inline constexpr char kSchemaVersion[] = "1.10.0";
inline constexpr char kLocale[] = "en-US";
inline constexpr std::string_view kForbidden = ".\\/:*?\"<>|";

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char character : text) {
    const auto c = static_cast<unsigned char>(character);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

// Characters (code points) of a UTF-8 text.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string head(const WingetFacts& facts, const char* type) {
  return std::string("# Made by setupkit winget-manifest.\n") +
         "# yaml-language-server: $schema=https://aka.ms/winget-manifest." + type + "." +
         kSchemaVersion + ".schema.json\n\n" +
         "PackageIdentifier: " + quoted(facts.identifier) + "\n" +
         "PackageVersion: " + quoted(facts.version) + "\n";
}

std::string tail(const char* type) {
  return std::string("ManifestType: ") + type + "\nManifestVersion: " + kSchemaVersion + "\n";
}

// One part of an identifier from a text: the forbidden characters left out,
// at most 32 characters.
std::string identifierPart(const std::string& text) {
  std::string part;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c == 0x7F || kForbidden.find(static_cast<char>(c)) != std::string_view::npos) {
      continue;
    }
    if ((c & 0xC0) != 0x80 && ++count > 32) break;
    part.push_back(static_cast<char>(c));
  }
  return part;
}

}  // namespace

WingetManifest wingetManifest(const WingetFacts& facts) {
  WingetManifest manifest;
  manifest.version.name = facts.identifier + ".yaml";
  manifest.version.text = head(facts, "version") + "DefaultLocale: " + kLocale + "\n" + tail("version");

  manifest.installer.name = facts.identifier + ".installer.yaml";
  manifest.installer.text =
      head(facts, "installer") +
      "InstallerType: exe\n"
      "Scope: " + (facts.perUser ? "user" : "machine") + "\n"
      "InstallerSwitches:\n"
      "  Silent: \"/S\"\n"
      "  SilentWithProgress: \"/S\"\n"
      "  InstallLocation: \"/D=<INSTALLPATH>\"\n"
      "ExpectedReturnCodes:\n"
      "  - InstallerReturnCode: 1\n"
      "    ReturnResponse: cancelledByUser\n"
      "  - InstallerReturnCode: 2\n"
      "    ReturnResponse: invalidParameter\n"
      "  - InstallerReturnCode: 4\n"
      "    ReturnResponse: diskFull\n"
      "Installers:\n"
      "  - Architecture: x86\n"
      "    InstallerUrl: " + quoted(facts.installerUrl) + "\n"
      "    InstallerSha256: " + quoted(facts.installerSha256) + "\n" +
      tail("installer");

  manifest.defaultLocale.name = facts.identifier + ".locale." + kLocale + ".yaml";
  manifest.defaultLocale.text = head(facts, "defaultLocale") +
                                "PackageLocale: " + kLocale + "\n" +
                                "Publisher: " + quoted(facts.publisher) + "\n" +
                                "PackageName: " + quoted(facts.packageName) + "\n" +
                                "License: " + quoted(facts.license) + "\n" +
                                "ShortDescription: " + quoted(facts.shortDescription) + "\n" +
                                tail("defaultLocale");
  return manifest;
}

std::optional<std::string> defaultWingetIdentifier(const std::string& company,
                                                   const std::string& name) {
  const std::string publisher = identifierPart(company), package = identifierPart(name);
  if (publisher.empty() || package.empty()) return std::nullopt;
  return publisher + "." + package;
}

std::optional<std::string> wingetProblem(const WingetFacts& facts) {
  std::vector<std::string> parts(1);
  for (char c : facts.identifier) {
    if (c == '.') {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  bool identifierOk = parts.size() >= 2 && parts.size() <= 8 && facts.identifier.size() <= 128;
  for (const std::string& part : parts) {
    identifierOk = identifierOk && !part.empty() && characters(part) <= 32 && identifierPart(part) == part;
  }
  if (!identifierOk) {
    return "--identifier: \"" + facts.identifier +
           "\" is no Publisher.Package identifier (2 to 8 parts joined by '.', each 1 to 32 "
           "characters without blanks or \\ / : * ? \" < > |)";
  }
  const std::string_view url = facts.installerUrl;
  const bool http = url.size() > 8 && (url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://");
  if (!http || facts.installerUrl.size() > 2048 ||
      url.find_first_of(" \t\r\n") != std::string_view::npos) {
    return "--url: \"" + facts.installerUrl + "\" is no http:// or https:// address";
  }
  struct Length {
    const char* key;
    const std::string* text;
    std::size_t least, most;
  };
  const Length lengths[] = {{"company", &facts.publisher, 2, 256},
                            {"product_name", &facts.packageName, 2, 256},
                            {"license", &facts.license, 3, 512},
                            {"description", &facts.shortDescription, 3, 256}};
  for (const Length& length : lengths) {
    const std::size_t count = characters(*length.text);
    if (count < length.least || count > length.most) {
      return std::string(length.key) + ": the package manager takes " + std::to_string(length.least) +
             " to " + std::to_string(length.most) + " characters, the product file has " +
             std::to_string(count);
    }
  }
  return std::nullopt;
}

}  // namespace maker
