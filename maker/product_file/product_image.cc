// Plans a maker's setup program (see product_image.h).
#include "maker/product_file/product_image.h"

#include <vector>

#include "maker/product_file/product_payload.h"
#include "maker/product_file/product_resources.h"
#include "maker/program_image/stub_resources.h"
#include "maker/program_image/stub_writer.h"

namespace maker {

bool planProductProgram(std::span<const std::uint8_t> stub, std::uint64_t archiveSize,
                        const ProductFile& product, SetupProgramPlan* plan, std::string* reason) {
  std::vector<Resource> resources;
  std::string resourced;
  if (!stubResources(stub, &resources, reason) ||
      !applyProductResources(product, &resources, reason) ||
      !replaceStubResources(stub, resources, &resourced, reason) ||
      !constantsSegmentFrame(archiveSize, flowTextsOf(product), &plan->frame, reason)) {
    return false;
  }
  // The window look record and the others follow the segment's double.
  plan->frame.tail += payloadRecords(product);
  plan->archiveSize = archiveSize;
  return payloadImageStart({reinterpret_cast<const std::uint8_t*>(resourced.data()), resourced.size()},
                           plan->frame.head.size() + archiveSize + plan->frame.tail.size(),
                           &plan->start, reason);
}

}  // namespace maker
