// On Windows messages are UTF-8 text (see message_encoding.h).
#include "maker/text/message_encoding.h"

namespace maker {

bool messagesInCodePage936() { return false; }

}  // namespace maker
