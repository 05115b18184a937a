// The locale's encoding from the environment as the C library reads it
// (LC_ALL, then LC_CTYPE, then LANG): its codeset, or for a name without
// one the codeset the C library gives it (zh_CN and zh_SG are GB2312).
#include <cctype>
#include <cstdlib>
#include <string>

#include "maker/text/message_encoding.h"

namespace maker {
namespace {

std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

bool messagesInCodePage936() {
  const std::string name = localeName();
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    const std::string language = name.substr(0, name.find('@'));
    return language == "zh_CN" || language == "zh_SG";
  }
  std::string codeset;
  for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (c != '-' && c != '_') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return codeset == "gbk" || codeset == "gb2312" || codeset == "gb18030" || codeset == "cp936" ||
         codeset == "euccn";
}

}  // namespace maker
