// Product versions in order (see version_order.h).
#include "app/flow/version_order.h"

#include <cstddef>

namespace app::flow {
namespace {

// The part of `version` from `*at` to the next dot, and *at past it.
std::string nextPart(const std::string& version, std::size_t* at) {
  if (*at >= version.size()) return "0";
  const std::size_t dot = version.find('.', *at);
  const std::size_t end = dot == std::string::npos ? version.size() : dot;
  std::string part = version.substr(*at, end - *at);
  *at = end + 1;
  // An empty part, as in "2..1", counts as 0, so isNumber gets no empty text from here.
  return part.empty() ? "0" : part;
}

bool isNumber(const std::string& part) {
  for (char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int compareParts(const std::string& a, const std::string& b) {
  if (isNumber(a) && isNumber(b)) {
    // Compared as digit strings, so a long number cannot overflow: "007" and "12" become "7" and
    // "12", and the shorter is the smaller. Equal lengths compare digit by digit, and zeros alone
    // become "".
    const std::size_t aStart = a.find_first_not_of('0'), bStart = b.find_first_not_of('0');
    const std::string aDigits = aStart == std::string::npos ? "" : a.substr(aStart);
    const std::string bDigits = bStart == std::string::npos ? "" : b.substr(bStart);
    if (aDigits.size() != bDigits.size()) return aDigits.size() < bDigits.size() ? -1 : 1;
    return aDigits.compare(bDigits);
  }
  return a.compare(b);
}

}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
  std::size_t aAt = 0, bAt = 0;
  // Runs until both are used up; each version has its own position, so the order in which the two
  // parts are read does not matter.
  while (aAt < a.size() || bAt < b.size()) {
    const int order = compareParts(nextPart(a, &aAt), nextPart(b, &bAt));
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace app::flow
