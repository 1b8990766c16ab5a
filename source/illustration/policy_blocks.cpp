/*
 * Builds a life illustration from a client block and a policy block, in binary or text form. The
 * path loaders fix the form and pass the file's bytes to the parser, which reads the client first
 * and the policy second from the same stream and stops at the first failure. The blocks are then
 * merged into a new illustration, which replaces the caller's only at the end, with its directory
 * and file name kept.
 */
#include "source/illustration/policy_blocks.h"

#include "source/illustration/asd_blocks.h"
#include "source/illustration/ast_blocks.h"
#include "source/illustration/host_files.h"
#include "source/illustration/policy_data_block.h"

namespace qrv {

PolicyIllustration illustration_from_blocks(const ClientBlock& client,
                                            const PolicyDataBlock& block) {
    PolicyIllustration p;
    p.Client = client;
    decode_policy_head(block.Head, p);
    // The block has no field for this, so it is derived from the head's option bits. The head must
    // therefore be decoded first.
    p.EndOfYearAge = (p.OptionBits & kOptionNoEndOfYearAge) != 0 ? 0 : 1;
    for (std::size_t k = 0; k < kIllustrationYears; ++k) {
        const PolicyRow18& r = block.Rows[k];
        PolicyYearRow& y = p.Years[k];
        y.Year = r.Year;
        y.Premium = r.Premium;
        y.SurrenderValue = r.SurrenderValue;
        y.AccumulationValue = r.AccumulationValue;
        y.DeathBenefit = r.DeathBenefit;
        // Withdrawals are not part of the 18-byte row. They come from the type 1 array and are
        // joined to the row by index.
        y.Withdrawals = block.Type1[k];
    }
    p.Loans = block.Type3;
    p.Dividends = block.Type2;
    p.Values4 = block.Type4;
    p.Repayments = block.Type6;
    p.Values5 = block.Type5;
    p.SecondLoans = block.Type8;
    // Types 7 and 8 cross over here: 8 holds the second loans and 7 the second withdrawals.
    p.SecondWithdrawals = block.Type7;
    return p;
}

LoadResult ill_parse_policy_blocks(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                                   BlockForm form, Messages messages) {
    ClientBlock client;
    PolicyDataBlock block;
    if (form == BlockForm::Binary) {
        ByteStream s{file, 0};
        if (!ill_asd_read_client(s, client, true, nullptr)) {
            // A client block that cannot be read gives only a status in the binary form, even when
            // messages are wanted.
            return LoadResult::fail(LoadStatus::Missing);
        }
        if (LoadResult r = ill_asd_read_policy(s, block, true, messages); !r) {
            return r;
        }
    } else {
        TextLines lines(file);
        if (LoadResult r = ill_ast_read_client(lines, client, true, messages); !r) {
            return r;
        }
        if (LoadResult r = ill_ast_read_policy(lines, block, true, messages); !r) {
            return r;
        }
    }
    commit_keeping_names(ill, illustration_from_blocks(client, block));
    return LoadResult::ok();
}

LoadResult ill_read_policy_blocks(std::string_view path, PolicyIllustration& ill, BlockForm form,
                                  Messages messages) {
    return parse_file_at(path, [&](std::span<const std::uint8_t> bytes) {
        return ill_parse_policy_blocks(bytes, ill, form, messages);
    });
}

LoadResult ill_load_asd_policy(std::string_view path, PolicyIllustration& ill, Messages messages) {
    return ill_read_policy_blocks(path, ill, BlockForm::Binary, messages);
}

LoadResult ill_load_ast_policy(std::string_view path, PolicyIllustration& ill, Messages messages) {
    return ill_read_policy_blocks(path, ill, BlockForm::Text, messages);
}

} // namespace qrv
