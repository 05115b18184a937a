// The product file's part of the payload section (see product_payload.h).
#include "maker/product_file/product_payload.h"

#include <cstdint>

#include "maker/program_image/version_block.h"
#include "maker/text/code_page_936.h"
#include "port/little_endian.h"
#include "segment/language_set.h"
#include "segment/setup_options.h"
#include "segment/window_look.h"

namespace maker {
namespace {

// The flow's texts by their stored position (flow_texts_and_defaults.txt).
enum FlowText : std::size_t {
  kFolderDialogTitle = 0,
  kPreferredDirectory = 2,
  kFallbackDirectory = 4,
  kShortcutFileSuffix = 5,
  kProgramSuffix = 6,
  kShortcutDescription = 8,
};

inline constexpr char kPreferredDrive[] = "D:\\";

void appendText(std::string* bytes, const std::string& text) {
  bytes->append(text);
  bytes->push_back('\0');
}

}  // namespace

FlowTexts flowTextsOf(const ProductFile& product) {
  FlowTexts texts = defaultFlowTexts();
  texts[kFolderDialogTitle] = product.folderDialogTitle;
  texts[kPreferredDirectory] = kPreferredDrive + product.name;
  texts[kFallbackDirectory] = product.fallbackDirectory();
  texts[kShortcutFileSuffix] = "\\" + product.name + ".lnk";
  texts[kProgramSuffix] = "\\" + product.program;
  texts[kShortcutDescription] = product.name;
  return texts;
}

std::string windowLookRecord(const ProductFile& product) {
  std::string record(segment::kWindowLookTag, sizeof segment::kWindowLookTag);
  for (const std::string* text : {&product.title, &product.hint, &product.promoLabel,
                                  &product.link1.text, &product.link1.url, &product.link2.text,
                                  &product.link2.url}) {
    appendText(&record, *text);
  }
  record.push_back(product.promoShown ? '\1' : '\0');
  port::appendLe32(&record, 1);  // dimension count
  port::appendLe32(&record, static_cast<std::uint32_t>(product.logo.size()));
  record.append(product.logo);
  return record;
}

std::string payloadRecords(const ProductFile& product) {
  std::string records = windowLookRecord(product);
  if (product.hasLanguagesOfItsOwn()) {
    const std::vector<LanguageTexts> texts = product.textsByLanguage();
    std::vector<segment::LanguageTexts> stored;
    for (const LanguageTexts& t : texts) {
      stored.push_back({t.tag.c_str(), t.title.c_str(), t.hint.c_str(), t.folderDialogTitle.c_str(),
                        t.promoLabel.c_str(), t.link1Text.c_str(), t.link2Text.c_str(),
                        t.windowTitle.c_str()});
    }
    records += segment::languageSetRecord(stored);
  }
  segment::SetupOptions options;
  options.unpackProgress = product.unpackProgress;
  if (product.uninstall) {
    options.uninstall = true;
    options.id = product.id;
    options.aboutUrl = product.aboutUrl;
    options.version = versionText(product.version);
    // The product file's reading refused a company code page 936 cannot write.
    utf8ToCodePage936(product.company, &options.publisher);
  }
  options.unattended = product.unattended;
  options.scope = product.scope;
  return records + segment::setupOptionsRecord(options);
}

}  // namespace maker
