// The single entry that picks a life-illustration reader by the file's extension.
#pragma once

#include <string_view>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

// ".ILX", ".ASD", ".AST" or ".ADT" (last four characters, ignoring case); any other ending
// loads nothing (NotHandled) and leaves the record untouched. Directory and FileName are never
// changed; callers set them.
LoadResult ill_load_by_extension(std::string_view path, PolicyIllustration& ill, Messages messages);

} // namespace qrv
