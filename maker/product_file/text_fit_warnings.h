// Which of a product's texts the setup program will have to cut: each text
// of each language in its window place, fitted by the build's estimate of
// the window font (text_fit::fitAtBuild). setupkit build prints them as
// warnings; the setup still fits the text, ending it in an ellipsis.
#pragma once

#include <string>
#include <vector>

#include "maker/product_file/product_file.h"

namespace maker {

// One line per text that needs the ellipsis, naming its key, the text (as
// printableName shows it) and its place: `texts.en.title: "..." does not
// fit titleLabel (192 x 24 pixels) even smaller or on two lines: the setup
// will cut it with an ellipsis`. A further language's text that is the
// first's is named once, under the first's key.
std::vector<std::string> textFitWarnings(const ProductFile& product);

}  // namespace maker
