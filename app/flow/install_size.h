// How much room an install takes: the archive file and the unpacked
// product, as the reader finds the archive's entries.
#pragma once

#include <cstdint>

#include "segment/constants_segment.h"

namespace app::flow {

// Bytes a file of `size` bytes takes on a disk of 4 KiB clusters.
constexpr std::uint64_t onDisk(std::uint64_t size) { return (size + 4095) / 4096 * 4096; }

// The archive file plus every entry's uncompressed size, each rounded up
// to whole 4 KiB clusters (a directory entry counts as one cluster), over
// the entries the reader reads before the first it cannot, plus the undo
// folder and its journal (which names the archive file and every entry). Files the install replaces are moved aside, not
// copied, and keep their room until the install is committed: the figure
// holds over an older install too. An archive the
// reader cannot open (no usable end record) counts as the archive file
// alone. The reader's last result is ARC_OK afterwards when it opened.
std::uint64_t bytesNeededToInstall(const segment::ByteBlockView& archive);

}  // namespace app::flow
