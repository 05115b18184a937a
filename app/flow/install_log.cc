// The install's log file (see install_log.h), written through the port.
#include "app/flow/install_log.h"

#include <cstdio>

#include "port/port.h"
#include "port/wide_text.h"

namespace app::flow {
namespace {

void appendUtf8(std::uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string utf8FromCodePage936(const std::string& text) {
  port::WideText wide;
  std::string out;
  if (!port::wideFromCodePage936(text, &wide)) {
    for (const char c : text) {  // not code page 936: ASCII kept, the rest as \xNN
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F) {
        out.push_back(static_cast<char>(byte));
      } else {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
      }
    }
    return out;
  }
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t code = static_cast<std::uint16_t>(wide[i]);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size()) {
      const auto low = static_cast<std::uint16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    appendUtf8(code, &out);
  }
  return out;
}

InstallLog::InstallLog(const std::string& path) {
  file_ = port::current().createForWrite(path.c_str(), port::kAttrNormal);
}

InstallLog::~InstallLog() {
  if (opened()) port::current().close(file_);
}

void InstallLog::line(const std::string& text) {
  if (!opened()) return;
  std::string bytes;
  std::size_t start = 0;
  for (;;) {  // each line of a message on a line of its own, the later ones indented
    const std::size_t end = text.find('\n', start);
    const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    if (start == 0 || !part.empty()) bytes += (start == 0 ? "" : "    ") + utf8FromCodePage936(part) + "\r\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::uint32_t written = 0;
  port::current().write(file_, bytes.data(),
                        static_cast<std::uint32_t>(bytes.size()), &written);
}

}  // namespace app::flow
