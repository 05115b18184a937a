// The package manager's multi-file manifest (schema version 1.10.0) for a
// setup program made with `unattended = true`: the version file, the
// installer file and the default locale's file, as YAML texts. The setup's
// switches and exit codes are those of app/unattended: /S silent, /D= the
// folder, 1 cancelled, 2 a bad command line, 4 a full disk.
#pragma once

#include <optional>
#include <string>

namespace maker {

// What the manifest says; every text UTF-8.
struct WingetFacts {
  std::string identifier;        // "Publisher.Package"
  std::string version;           // PackageVersion, "a.b.c.d"
  std::string publisher;         // the version block's company
  std::string packageName;       // its product name
  std::string shortDescription;  // its description
  std::string license;           // the product file's license
  std::string installerUrl;      // where the setup program is downloaded from
  std::string installerSha256;   // its SHA-256, upper-case hex
  bool perUser = false;          // Scope: user, else machine
};

struct WingetFile {
  std::string name;  // IDENTIFIER.yaml, IDENTIFIER.installer.yaml, IDENTIFIER.locale.en-US.yaml
  std::string text;
};

struct WingetManifest {
  WingetFile version, installer, defaultLocale;
};

WingetManifest wingetManifest(const WingetFacts& facts);

// "Publisher.Package" from the company and the product's name: each part
// without the characters an identifier cannot hold (blanks, . \ / : * ? " <
// > | and control characters) and cut to 32 characters. None when a part
// is left empty.
std::optional<std::string> defaultWingetIdentifier(const std::string& company,
                                                   const std::string& name);

// Why `facts` cannot make a manifest the schemas take, naming the product
// file key or option; none when it can: an identifier of two to eight
// parts of 1 to 32 characters, an http(s) address, texts within the
// schema's lengths.
std::optional<std::string> wingetProblem(const WingetFacts& facts);

}  // namespace maker
