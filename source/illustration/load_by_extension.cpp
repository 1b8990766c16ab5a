/*
 * Picks the reader for an illustration file from the end of its path, ignoring case, and passes
 * path, record and message setting on to it unchanged.
 */
#include "source/illustration/load_by_extension.h"

#include "source/illustration/adt_format.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/policy_blocks.h"
#include "source/illustration/text_utils.h"

namespace qrv {

LoadResult ill_load_by_extension(std::string_view path, PolicyIllustration& ill,
                                 Messages messages) {
    if (ends_with_ignore_case(path, ".ILX")) {
        return ill_read_ilx(path, ill, messages);
    }
    if (ends_with_ignore_case(path, ".ASD")) {
        return ill_load_asd_policy(path, ill, messages);
    }
    if (ends_with_ignore_case(path, ".AST")) {
        return ill_load_ast_policy(path, ill, messages);
    }
    if (ends_with_ignore_case(path, ".ADT")) {
        return ill_read_adt(path, ill, messages);
    }
    // Any other ending leaves `ill` untouched and gives no notice, so the caller must look at the
    // status.
    return LoadResult::fail(LoadStatus::NotHandled);
}

} // namespace qrv
