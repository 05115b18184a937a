// A product file's languages end to end on the maker's side: each
// language's texts over the first's, the languages and options records
// read back by the setup program's parser, the default product's records
// unchanged, the version block in the first language, the manifest named
// after the product, and the warnings for texts that need the ellipsis.
#include "maker/product_file/product_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/product_file/product_payload.h"
#include "maker/product_file/product_resources.h"
#include "maker/product_file/text_fit_warnings.h"
#include "maker/program_image/resource_section.h"
#include "maker/program_image/version_block.h"
#include "segment/payload_records.h"
#include "support/stand_in_segment.h"

namespace maker {
namespace {

// UTF-8 here; the product file's reader turns texts into code page 936.
constexpr char kAtlas[] = R"toml(
name = "Atlas"
languages = ["en", "zh-CN"]
progress = "unpack"
title = "  Atlas Setup"
hint = "Atlas 2"
window_title = "Atlas Setup"
[promo]
label = "Visit:"
link1 = { text = "Home", url = "https://atlas.example/" }
[texts.zh-CN]
title = "  Atlas 安装"
promo = { link1 = "主页" }
)toml";

// The check is not fatal, because gtest's ASSERT macros cannot be used in a function that returns
// a value. After a parse error the test goes on with whatever was filled in, and the message shows
// why.
ProductFile parsed(const std::string& text) {
  ProductFile product;
  std::string error;
  EXPECT_TRUE(parseProductFile(text, "atlas.toml", ".", &product, &error)) << error;
  return product;
}

using testing_support::bytesOf;

segment::PayloadSection readBack(const std::string& section) {
  segment::PayloadSection payload;
  EXPECT_TRUE(segment::parsePayloadSection(bytesOf(section), static_cast<std::uint32_t>(section.size()),
                                           &payload));
  return payload;
}

TEST(ProductLanguages, EachLanguagesTextsGoToThePayloadOverTheFirsts) {
  const ProductFile product = parsed(kAtlas);
  const std::string section = testing_support::standInSegment() + payloadRecords(product);
  const segment::PayloadSection payload = readBack(section);
  ASSERT_TRUE(payload.hasLanguages);
  EXPECT_TRUE(payload.options.unpackProgress);
  // Fatal, since both languages are read by index right after.
  ASSERT_EQ(payload.languages.count, 2u);
  const segment::LanguageTexts& en = payload.languages.languages[0];
  // Missing texts are filled in before the records are written, so the second language is complete
  // by itself: title and link text are its own, while hint, label and window title repeat the
  // first language's. The fallback goes text by text, also inside promo, where only link1 is
  // translated.
  const segment::LanguageTexts& zh = payload.languages.languages[1];
  EXPECT_STREQ(en.tag, "en");
  EXPECT_STREQ(en.title, "  Atlas Setup");
  EXPECT_STREQ(en.windowTitle, "Atlas Setup");
  EXPECT_STREQ(en.folderDialogTitle, "") << "the template's prompt: the setup's own words";
  EXPECT_STREQ(zh.tag, "zh-CN");
  EXPECT_STREQ(zh.title, "  Atlas \xB0\xB2\xD7\xB0") << "its own, in code page 936";
  EXPECT_STREQ(zh.hint, "Atlas 2") << "left out: the first language's";
  EXPECT_STREQ(zh.link1Text, "\xD6\xF7\xD2\xB3");
  EXPECT_STREQ(zh.promoLabel, "Visit:");
  EXPECT_STREQ(zh.windowTitle, "Atlas Setup");
  EXPECT_STREQ(payload.look.title, "  Atlas Setup") << "the look holds the first language's";

  // Without languages, window title or progress: the look alone, as before.
  const ProductFile plain = parsed("name = \"Atlas\"\ntitle = \"  Atlas\"\n");
  // Comparing the whole byte strings shows that no empty languages or options record is added when
  // the product uses neither.
  EXPECT_EQ(payloadRecords(plain), windowLookRecord(plain));
  EXPECT_EQ(payloadRecords(defaultProductFile()), windowLookRecord(defaultProductFile()));
  const ProductFile titled = parsed("window_title = \"Atlas\"\n");
  // A window title has no place in the look record, so it brings in the languages record even when
  // the file lists no languages.
  EXPECT_TRUE(readBack(testing_support::standInSegment() + payloadRecords(titled)).hasLanguages) << "a title alone";
}

// The resources of a stub with a manifest, after the product's.
std::vector<Resource> productResources(const ProductFile& product) {
  // The manifest has two assemblyIdentity elements, the program's own and that of a library it
  // depends on. Only the first may be renamed; with another name on the second, Windows would not
  // find the common controls.
  const std::string manifest =
      "<assembly><assemblyIdentity type=\"win32\" name=\"Brisolan.Setup\" version=\"1.0.0.0\"/>"
      "<dependentAssembly><assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"/>";
  std::vector<Resource> resources = {
      {ResourceKey::number(kResourceManifest), ResourceKey::number(1), 0, 0, manifest}};
  std::string reason;
  EXPECT_TRUE(applyProductResources(product, &resources, &reason)) << reason;
  return resources;
}

// Gives the first resource of the type, or null. The pointer leads into the caller's vector, which
// has to stay alive and unchanged while it is used.
const Resource* ofType(const std::vector<Resource>& resources, std::uint16_t type) {
  for (const Resource& resource : resources) {
    if (resource.type == ResourceKey::number(type)) return &resource;
  }
  return nullptr;
}

// Low byte first and without a terminator, so 'A' becomes 41 00. The result can therefore be found
// inside longer resource data, as a text followed by anything.
std::string utf16(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

TEST(ProductLanguages, VersionBlockInTheFirstLanguageAndTheManifestNamedAfterTheProduct) {
  struct Case {
    const char* file;
    std::uint16_t language;
    const char16_t* table;
    const char* identity;
  } cases[] = {
      {kAtlas, 0x0409, u"040904B0", "name=\"Atlas.Setup\""},
      {"name = \"Atlas工具 2\"\n", 0x0804, u"080404B0", "name=\"Atlas2.Setup\""},
      {"", 0x0804, u"080404B0", "name=\"Brisolan.Setup\""},  // the stub's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The list is kept in a local variable because the pointers from ofType lead into it.
    const std::vector<Resource> resources = productResources(parsed(c.file));
    const Resource* version = ofType(resources, kResourceVersion);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, c.language);
    // The key joins the language and the code page in hex: 0409 and 04B0 give 040904B0. A product
    // that lists no languages is expected under 0804.
    EXPECT_NE(version->data.find(utf16(c.table)), std::string::npos) << "the string table's key";
    const std::string translation = utf16(u"Translation");
    const std::size_t at = version->data.find(translation);
    ASSERT_NE(at, std::string::npos);
    // The value starts at the next multiple of 4 after the key and its two-byte NUL. With the key
    // at 102, 102 + 22 + 2 = 126, and the rounding gives 128.
    const std::size_t value = (at + translation.size() + 2 + 3) / 4 * 4;  // the key's NUL, padding
    // Reads a 16-bit value with the low byte first. Without the casts a byte such as 0xB0 could be
    // negative where char is signed and would spoil the upper bits.
    EXPECT_EQ(static_cast<unsigned char>(version->data[value]) | (static_cast<unsigned char>(version->data[value + 1]) << 8),
              c.language);
    EXPECT_EQ(static_cast<unsigned char>(version->data[value + 2]) | (static_cast<unsigned char>(version->data[value + 3]) << 8),
              0x04B0);
    const Resource* manifest = ofType(resources, kResourceManifest);
    ASSERT_NE(manifest, nullptr);
    // The identity keeps only what such a name may hold: "Atlas工具 2" loses the two Chinese
    // characters and the space and becomes Atlas2. The product without a name keeps the stub's
    // identity.
    EXPECT_NE(manifest->data.find(c.identity), std::string::npos) << manifest->data;
    EXPECT_NE(manifest->data.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  }
}

TEST(ProductLanguages, TextsThatNeedTheEllipsisAreNamedOnce) {
  const std::string overlong =
      "  Atlas Professional Studio 2027 Setup, with every tool, every sample, every manual and every plug-in there is";
  // The title is given only for the first language, so English takes it over and has the same
  // overlong text; it must still be warned about once. The hint is overlong in English alone and
  // is reported under that language's key.
  const ProductFile product = parsed("languages = [\"zh-CN\", \"en\"]\ntitle = \"" + overlong +
                                     "\"\n[texts.en]\nhint = \"" + overlong + overlong + "\"\n");
  const std::vector<std::string> warnings = textFitWarnings(product);
  // The message picks its text with a test for an empty list, so a failure without any warnings
  // can still be printed.
  ASSERT_EQ(warnings.size(), 2u) << "the title once, under its own key; the English hint: "
                                 << (warnings.empty() ? "" : warnings[0]);
  // The warning has to begin with the key and quote the whole text, then name the control and its
  // size.
  EXPECT_EQ(warnings[0].rfind("title: \"" + overlong + "\" does not fit titleLabel (192 x 24 pixels)", 0), 0u)
      << warnings[0];
  EXPECT_NE(warnings[0].find("ellipsis"), std::string::npos);
  EXPECT_EQ(warnings[1].rfind("texts.en.hint: ", 0), 0u) << warnings[1];
  // The built-in texts have to fit, otherwise makers who change nothing would get warnings.
  EXPECT_TRUE(textFitWarnings(defaultProductFile()).empty());
}

}  // namespace
}  // namespace maker
