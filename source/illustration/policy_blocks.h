// A life illustration from the CLIENT1 and POLICY blocks of a block file, binary (.ASD) or
// text (.AST).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

enum class BlockForm { Binary, Text };

// On success `ill` holds the illustration (Directory and FileName kept); otherwise unchanged.
LoadResult ill_parse_policy_blocks(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                                   BlockForm form, Messages messages);
LoadResult ill_read_policy_blocks(std::string_view path, PolicyIllustration& ill, BlockForm form,
                                  Messages messages);
LoadResult ill_load_asd_policy(std::string_view path, PolicyIllustration& ill, Messages messages);
LoadResult ill_load_ast_policy(std::string_view path, PolicyIllustration& ill, Messages messages);

} // namespace qrv
