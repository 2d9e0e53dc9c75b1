#pragma once
// Putting outside text into URL paths: everything but the unreserved
// characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so a
// name can neither end the path ("?", "#") nor climb out of it with an
// encoded separator.
#include <string>
#include <string_view>

namespace Hostrun::Url {

// One segment: "/" is encoded too.
std::string EncodeSegment(std::string_view segment);
// Every "/"-separated segment encoded, the separators kept.
std::string EncodePath(std::string_view path);

}  // namespace Hostrun::Url
