// The sample product: a made-up program tree in the shape of a real product,
// generated the same, byte for byte, on every run and machine (fixed seeds
// and times). It is what the setup program carries when the maker supplies
// no archive of their own, and what `setupkit sample` writes.
//
// Shape: 527 entries, 77 directories and 450 files; at the top 11 files and
// the directories Data/, Bin/, Docs/ and Plugins/ with 289, 119, 92 and 12
// entries below them; Bin/ holds 102 files and 4 directories directly, 7
// directories and 112 files in all, among them Bin/Kelvoro.exe. About 185 MB
// unpacked, 87 MB deflated; the largest file 27,292,790 bytes; 34 files over
// 1 MiB; 126 files of random bytes that deflate cannot shrink; one name with
// a space and one with four code page 936 characters; DOS dates from
// 22 January 2013 to 18 September 2014.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/archive/archive_builder.h"

namespace maker {

inline constexpr std::uint64_t kSampleUnpackedSize = 184774036;
inline constexpr std::uint32_t kSampleLargestFile = 27292790;

// The entries of the sample product in archive order. `program` becomes
// Bin/Kelvoro.exe; it must not be empty.
std::vector<ArchiveItem> sampleProduct(const std::string& program);

// What Bin/Kelvoro.exe holds when no Windows build of it is at hand: a text
// that says it is a stand-in, padded to 85,560 bytes. Not a program.
std::string standInProgram();

}  // namespace maker
