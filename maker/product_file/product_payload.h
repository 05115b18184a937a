// What a product file puts in the payload section: the flow's ten texts
// with the maker's name, program and folder dialog prompt, the window look
// record (segment/window_look.h) with the maker's captions, links and logo,
// the languages record (segment/language_set.h) when the product has
// languages of its own, and the options record (segment/setup_options.h)
// when an option differs from its default.
#pragma once

#include <string>

#include "maker/product_file/product_file.h"
#include "maker/program_image/segment_builder.h"
#include "segment/setup_options.h"

namespace maker {

// The flow's texts for `product`: the stored defaults with "D:\NAME",
// "C:\Program Files (x86)\NAME", "\NAME.lnk", NAME as the shortcut's
// description, "\PROGRAM" and the folder dialog's prompt put in.
FlowTexts flowTextsOf(const ProductFile& product);

// The window look record's bytes for `product`; an empty logo stands for
// the stub's own.
std::string windowLookRecord(const ProductFile& product);

// Everything after the segment for `product`: the window look record, then
// the languages record when product.hasLanguagesOfItsOwn(), then the options
// record when an option is set (the uninstaller's among them) (a product file without either gives the
// look alone, as before).
std::string payloadRecords(const ProductFile& product);

}  // namespace maker
