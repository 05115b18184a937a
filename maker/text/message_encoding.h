// The maker's own encoding, the one names are shown in: UTF-8, except on a
// POSIX system whose locale is a Chinese one in GBK (or GB2312, GB18030),
// whose terminal shows code page 936 bytes as they are. setupkit.exe's
// messages are UTF-8 text, written to a console as Unicode.
#pragma once

namespace maker {

// True when messages show code page 936 bytes as they are.
bool messagesInCodePage936();

}  // namespace maker
