// The package manager's manifest pieces: SHA-256 against the standard's
// examples, whole and in pieces; the identifier made from the company and
// name; what the schemas would refuse, named by its key; and the manifest's
// execution level rewritten among a program's resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/package_manifest/sha256.h"
#include "maker/package_manifest/winget_manifest.h"
#include "maker/program_image/manifest_level.h"

namespace maker {
namespace {

// Feeds the text in chunks of `piece` bytes with a shorter last one: a million bytes in chunks of
// 63 are 15873 full chunks and one byte. An empty text adds nothing before finish(). `piece` must
// not be 0, or the loop would never advance.
std::string digestOf(const std::string& text, std::size_t piece) {
  Sha256 digest;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    digest.add(reinterpret_cast<const std::uint8_t*>(text.data()) + at,
               std::min(piece, text.size() - at));
  }
  return upperHex(digest.finish());
}

TEST(Sha256, GivesTheStandardsDigestsWholeAndInPieces) {
  const std::string million(1000000, 'a');
  struct Case {
    std::string text;
    const char* digest;
  };
  // The 56-byte text is the shortest whose padding no longer fits in its block: 56 + 1 marker byte
  // + 8 bytes of length make 65, one over 64.
  const Case cases[] = {
      {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: a second block of padding
       "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {million, "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
  };
  for (const Case& c : cases) {
    // SHA-256 works on blocks of 64 bytes. Chunks of 63 keep crossing block borders, chunks of 64
    // meet them exactly, and 1 << 20 is more than a million, so it passes each text whole.
    for (std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{1} << 20}) {
      // Single bytes would mean a million calls for the long text, while the short ones already
      // cover that size.
      if (piece == 1 && c.text.size() > 1000) continue;
      EXPECT_EQ(digestOf(c.text, piece), c.digest) << c.text.size() << " bytes in " << piece;
    }
  }
}

// Values are given by position, so they must follow the order of the fields in WingetFacts. The 64
// letters have the length of a SHA-256 digest in hex. The cases below spoil one value at a time,
// so this set has to be accepted as it is.
WingetFacts goodFacts() {
  return {"Nordwind.Weather", "1.2.3.4", "Nordwind GmbH", "Weather", "The weather tool", "MIT",
          "https://nordwind.example/Setup.exe", std::string(64, 'A'), false};
}

TEST(WingetManifest, TheIdentifierComesFromTheCompanyAndName) {
  EXPECT_EQ(defaultWingetIdentifier("Brisolan Setup developers", "Brisolan"),
            "BrisolanSetupdevelopers.Brisolan");
  // The dot goes along with the colon, spaces and quotes, because a dot separates the parts of an
  // identifier and one inside the company would make an extra part. Characters outside ASCII stay.
  EXPECT_EQ(defaultWingetIdentifier("A.B: \"C\"", "工具 2"), "ABC.工具2");
  // 40 letters are cut to 32; the dot and the second part come after the cut and do not count
  // towards it.
  std::string cut(32, 'x');  // each part at most 32 characters
  cut.append(".n");
  EXPECT_EQ(defaultWingetIdentifier(std::string(40, 'x'), "n"), cut);
  // Nothing is left of a company made of dots, and then there is no identifier at all rather than
  // one with an empty part.
  EXPECT_EQ(defaultWingetIdentifier("...", "Atlas"), std::nullopt);
}

TEST(WingetManifest, RefusesWhatTheSchemasWouldNamingTheKey) {
  // Shows that the unspoiled facts pass, so a problem found below comes from the one value a case
  // changes.
  EXPECT_EQ(wingetProblem(goodFacts()), std::nullopt);
  struct Case {
    const char* label;
    void (*spoil)(WingetFacts&);
    const char* key;
  };
  // The key is the word the maker types, not the field's name: the publisher is reported as
  // company. Lengths are tried just outside what is allowed, such as a description of 257
  // characters.
  const Case cases[] = {
      {"one part", [](WingetFacts& f) { f.identifier = "Weather"; }, "--identifier"},
      {"a space", [](WingetFacts& f) { f.identifier = "Nordwind.Weather Tool"; }, "--identifier"},
      {"an empty part", [](WingetFacts& f) { f.identifier = "Nordwind..Weather"; }, "--identifier"},
      {"nine parts", [](WingetFacts& f) { f.identifier = "a.b.c.d.e.f.g.h.i"; }, "--identifier"},
      {"an ftp address", [](WingetFacts& f) { f.installerUrl = "ftp://x.example/a"; }, "--url"},
      {"a short licence", [](WingetFacts& f) { f.license.assign(1, 'X'); }, "license"},
      {"a long description", [](WingetFacts& f) { f.shortDescription = std::string(257, 'd'); },
       "description"},
      {"an empty company", [](WingetFacts& f) { f.publisher = ""; }, "company"},
  };
  for (const Case& c : cases) {
    WingetFacts facts = goodFacts();
    c.spoil(facts);
    const std::optional<std::string> problem = wingetProblem(facts);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(problem) << c.label;
    // rfind with position 0 looks only at the start, so the message has to begin with the key and
    // not merely mention it.
    EXPECT_EQ(problem->rfind(c.key, 0), 0u) << c.label << ": " << *problem;
  }
}

TEST(WingetManifest, TextsAreQuotedSoNoneBreaksTheDocument) {
  WingetFacts facts = goodFacts();
  // Outside quotes a colon with a space, a line break or a # could change how YAML reads the line,
  // and the quote and backslash would end or alter a quoted text.
  facts.license = "MIT: \"see\\ below\"\n# not a comment";
  const WingetManifest manifest = wingetManifest(facts);
  EXPECT_NE(manifest.defaultLocale.text.find(
                "License: \"MIT: \\\"see\\\\ below\\\"\\u000A# not a comment\"\n"),
            std::string::npos)
      << manifest.defaultLocale.text;
  EXPECT_EQ(manifest.installer.name, "Nordwind.Weather.installer.yaml");
  EXPECT_EQ(manifest.defaultLocale.name, "Nordwind.Weather.locale.en-US.yaml");
}

TEST(ManifestLevel, RewritesTheLevelOfTheProgramsManifestOnly) {
  const std::string stub =
      "<trustInfo><security><requestedPrivileges>"
      "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>"
      "</requestedPrivileges></security></trustInfo>";
  // Number 2 stands first on purpose: taking the first manifest in the list instead of looking for
  // number 1 would change the wrong one.
  std::vector<Resource> resources = {
      {ResourceKey::number(kResourceManifest), ResourceKey::number(2), 0, 0, stub},
      {ResourceKey::number(kResourceManifest), ResourceKey::number(1), 0, 0, stub},
  };
  std::string reason;
  ASSERT_TRUE(setManifestLevel(&resources, kLevelAsInvoker, &reason)) << reason;
  // The new level is shorter than the old one, so the data change in length, and the attribute
  // after it has to survive.
  EXPECT_NE(resources[1].data.find("level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
  EXPECT_EQ(resources[0].data, stub) << "another manifest is left alone";

  // A manifest with the right number but no execution level is a failure, as is a program without
  // resources below; neither gets a level added.
  std::vector<Resource> without = {
      {ResourceKey::number(kResourceManifest), ResourceKey::number(1), 0, 0, "<assembly/>"}};
  EXPECT_FALSE(setManifestLevel(&without, kLevelAsInvoker, &reason));
  std::vector<Resource> none;
  EXPECT_FALSE(setManifestLevel(&none, kLevelAsInvoker, &reason));
}

}  // namespace
}  // namespace maker
