// .AST: the text block file. A block is a header line with its name (bare, in square brackets
// or in double quotes), data lines of comma-separated fields and an end line "END name".
// Blocks are found only in file order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_data_block.h"
#include "source/illustration/policy_illustration.h"
#include "source/illustration/text_lines.h"

namespace qrv {

// The bare name of a header line; none when the line is not one (no closing bracket or quote,
// an empty name or one longer than 7 characters).
std::optional<std::string> ill_ast_block_name(std::string_view line);

// True when the line is `end_text` bare, in square brackets or in double quotes.
bool ill_ast_is_end(std::string_view line, std::string_view end_text);

// Reads lines up to and including the end line of the block; false at the end of the file.
bool ill_ast_skip_block(TextLines& lines, std::string_view name);

// True when the header line of the block has been read; false at the end of the file or at the
// first line that is not a header line.
bool ill_ast_find_block(TextLines& lines, std::string_view name);

// The CLIENT1 block into `client` (with search the block is found first).
LoadResult ill_ast_read_client(TextLines& lines, ClientBlock& client, bool search,
                               Messages messages);

// One POLICY year line into row `row_index` of the block and the value arrays of its year;
// false when fields 1-8 are not all valid (then nothing is stored).
bool ill_ast_year_line(std::string_view line, std::size_t row_index, PolicyDataBlock& block);

// The POLICY block into `block` (zeroed first).
LoadResult ill_ast_read_policy(TextLines& lines, PolicyDataBlock& block, bool search,
                               Messages messages);

// The message texts of a block kind ("Client", "Policy", "Long Term Care").
Notice ast_invalid_block(std::string_view what);
Notice ast_unsupported_version(std::string_view what);
Notice ast_incorrect_format(std::string_view what);
Notice ast_too_many_records(std::string_view what);

} // namespace qrv
