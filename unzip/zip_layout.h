// The ZIP records (PKWARE's APPNOTE) as the reader reads them and the archive
// builder and checker write and check them: signatures, record sizes, field
// offsets and the values every product archive entry carries. Fields are
// decoded with little_endian.h.
#pragma once

#include <cstdint>

namespace unzip::zip {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;

inline constexpr std::uint32_t kLocalHeaderSize = 30;
inline constexpr std::uint32_t kCentralHeaderSize = 46;
inline constexpr std::uint32_t kEndRecordSize = 22;
inline constexpr std::uint32_t kZip64LocatorSize = 20;

// Values the product archive's entries carry.
inline constexpr std::uint16_t kVersionMadeBy = 0x003F;       // 6.3, MS-DOS attribute host
inline constexpr std::uint16_t kVersionNeededDirectory = 10;
inline constexpr std::uint16_t kVersionNeededFile = 20;        // deflate
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;
inline constexpr std::uint32_t kExternalDirectory = 0x10;      // MS-DOS directory bit
inline constexpr std::uint32_t kExternalArchive = 0x20;        // MS-DOS archive bit

// The NTFS time block every central record carries as its whole extra field:
// header ID 0x000A, data size 32: 4 reserved bytes, attribute tag 0x0001 of
// size 24 holding modification, access and creation as 64-bit file times.
inline constexpr std::uint16_t kNtfsExtraId = 0x000A;
inline constexpr std::uint16_t kNtfsExtraDataSize = 32;
inline constexpr std::uint16_t kNtfsTimeTag = 0x0001;
inline constexpr std::uint16_t kNtfsTimeTagSize = 24;
inline constexpr std::uint16_t kCentralExtraSize = 4 + kNtfsExtraDataSize;  // 36

// Local header field offsets.
namespace local {
inline constexpr std::uint32_t kVersionNeeded = 4, kFlags = 6, kMethod = 8, kTime = 10,
                               kDate = 12, kCrc = 14, kCompressedSize = 18, kSize = 22,
                               kNameLength = 26, kExtraLength = 28;
}  // namespace local

// Central record field offsets.
namespace central {
inline constexpr std::uint32_t kVersionMadeBy = 4, kVersionNeeded = 6, kFlags = 8,
                               kMethod = 10, kTime = 12, kDate = 14, kCrc = 16,
                               kCompressedSize = 20, kSize = 24, kNameLength = 28,
                               kExtraLength = 30, kCommentLength = 32, kDiskStart = 34,
                               kInternalAttributes = 36, kExternalAttributes = 38,
                               kLocalOffset = 42;
}  // namespace central

// End record field offsets.
namespace end {
inline constexpr std::uint32_t kThisDisk = 4, kDirectoryDisk = 6, kEntriesOnDisk = 8,
                               kTotalEntries = 10, kDirectorySize = 12, kDirectoryOffset = 16,
                               kCommentLength = 20;
}  // namespace end

}  // namespace unzip::zip
