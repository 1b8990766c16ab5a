// The file-picker callbacks with which the illustration loaders build their candidate lists
// through the picker's list builder: filters that load each candidate into a scratch record and
// keep the ones that qualify, and the newest-first orders. The filters read the case they
// qualify candidates for from the picker context the loader sets for the time of one build.
#pragma once

#include <cstdint>
#include <string>

#include "lib/path/file_picker.h"

namespace qrv {

// What the filters compare a candidate with.
struct IllPickContext {
    std::int16_t issue_age = 0; // the case life illustration's issue age
    std::string insured;        // the insured's name (companions only)
};

// Sets the context for the life of the object and restores the previous one.
class IllPickScope {
public:
    explicit IllPickScope(IllPickContext context);
    ~IllPickScope();
    IllPickScope(const IllPickScope&) = delete;
    IllPickScope& operator=(const IllPickScope&) = delete;

private:
    IllPickContext saved_;
};

// Kinds a companion candidate qualifies as, in the extra data the companion filter hangs on it.
inline constexpr std::uint8_t kCompanionDisability = 0x01;
inline constexpr std::uint8_t kCompanionLtc = 0x02;
struct CompanionKey {
    std::int16_t issue_age = 0;
    std::uint8_t kinds = 0;
};
// The key of a node the companion filter kept (null for any other node).
const CompanionKey* ill_companion_key(const PickNode* node);

// Every filter rejects the picker's empty entry (a node without a path).
// Keeps every file that loads as a life illustration, whatever its plan kind.
int ill_policy_kind_filter(PickNode* node);
// Keeps a file that loads as a disability illustration of the context's issue age.
int ill_disability_age_filter(PickNode* node);
// Keeps a file that loads as a long-term-care illustration of the context's issue age.
int ill_ltc_age_filter(PickNode* node);
// Keeps a file that loads as a disability or a long-term-care illustration of the context's
// insured (ignoring case and surrounding blanks) and issue age, with its CompanionKey.
int ill_companion_filter(PickNode* node);

// Newest first: > 0 when `b` has a later date, or within a date a later time, than `a`; equal
// times keep the directory's order.
int ill_newest_compare(const PickNode* a, const PickNode* b);
int ill_policy_newest_compare(const PickNode* a, const PickNode* b);
int ill_disability_newest_compare(const PickNode* a, const PickNode* b);
int ill_companion_compare(const PickNode* a, const PickNode* b);

} // namespace qrv
