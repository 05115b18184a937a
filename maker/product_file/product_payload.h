// What a product file puts in the payload section: the flow's ten texts
// with the maker's name, program and folder dialog prompt, and the window
// look record (segment/window_look.h) with the maker's captions, links and
// logo.
#pragma once

#include <string>

#include "maker/product_file/product_file.h"
#include "maker/program_image/segment_builder.h"

namespace maker {

// The flow's texts for `product`: the stored defaults with "D:\NAME",
// "C:\Program Files (x86)\NAME", "\NAME.lnk", NAME as the shortcut's
// description, "\PROGRAM" and the folder dialog's prompt put in.
FlowTexts flowTextsOf(const ProductFile& product);

// The window look record's bytes for `product`; an empty logo stands for
// the stub's own.
std::string windowLookRecord(const ProductFile& product);

}  // namespace maker
