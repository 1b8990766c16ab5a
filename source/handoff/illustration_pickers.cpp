/*
 * Decides which files of a directory become candidates by loading each one into a throwaway
 * record, and orders files by date and time. The case to match is not a parameter: an IllPickScope
 * must be alive while the filters run, since they read the shared context it installs. The
 * companion filter also hangs a key on each node it keeps, which ill_companion_key hands back
 * later.
 */
#include "source/handoff/illustration_pickers.h"

#include <memory>
#include <utility>

#include "lib/text/txt_util.h"
#include "source/illustration/load_by_extension.h"
#include "source/illustration/ltc_illustration.h"
#include "source/illustration/text_utils.h"
#include "source/old_asd/disability_illustration.h"

namespace qrv {

namespace {

IllPickContext g_context;

bool same_insured(std::string_view a, std::string_view b) {
    return txt_equal_nocase(trim_space(a), trim_space(b));
}

bool loads_as_policy(const std::string& path) {
    PolicyIllustration scratch;
    return ill_load_by_extension(path, scratch, Messages::Silent).loaded();
}

// The scratch disability record of a candidate that loads, else nothing.
std::unique_ptr<DisabilityIllustration> load_disability(const std::string& path) {
    auto scratch = std::make_unique<DisabilityIllustration>();
    if (!ill_load_disability(path, *scratch).loaded()) {
        return nullptr;
    }
    return scratch;
}

std::unique_ptr<LtcIllustration> load_ltc(const std::string& path) {
    auto scratch = std::make_unique<LtcIllustration>();
    if (!ltc_load_by_extension(path, *scratch, Messages::Silent).loaded()) {
        return nullptr;
    }
    return scratch;
}

// The time counts only within one date, so a file from today at 08:00 is newer than one from
// yesterday at 17:00.
bool is_newer(const dos::FindRecord& a, const dos::FindRecord& b) {
    return a.date != b.date ? a.date > b.date : a.time > b.time;
}

} // namespace

IllPickScope::IllPickScope(IllPickContext context) : saved_(std::exchange(g_context, context)) {}

// Nested scopes must end innermost first, since each puts back the context it found.
IllPickScope::~IllPickScope() {
    g_context = std::move(saved_);
}

// The cast is unchecked, so a node whose extra holds anything but a CompanionKey must not be
// passed.
const CompanionKey* ill_companion_key(const PickNode* node) {
    return node ? static_cast<const CompanionKey*>(node->extra.get()) : nullptr;
}

int ill_policy_kind_filter(PickNode* node) {
    return node->path && loads_as_policy(*node->path);
}

int ill_disability_age_filter(PickNode* node) {
    if (!node->path) {
        return 0;
    }
    const auto d = load_disability(*node->path);
    return d && d->issue_age() == g_context.issue_age;
}

int ill_ltc_age_filter(PickNode* node) {
    if (!node->path) {
        return 0;
    }
    const auto l = load_ltc(*node->path);
    return l && l->Client.Age == g_context.issue_age;
}

// Tries the file under both loaders; the bits add up, so a file accepted by both carries kinds
// 0x03.
int ill_companion_filter(PickNode* node) {
    if (!node->path) {
        return 0;
    }
    CompanionKey key{g_context.issue_age, 0};
    if (const auto d = load_disability(*node->path);
        d && d->issue_age() == key.issue_age &&
        same_insured(d->insured_name(), g_context.insured)) {
        key.kinds |= kCompanionDisability;
    }
    if (const auto l = load_ltc(*node->path);
        l && l->Client.Age == key.issue_age &&
        same_insured(l->Client.Name.view(), g_context.insured)) {
        key.kinds |= kCompanionLtc;
    }
    if (key.kinds == 0) {
        return 0;
    }
    node->extra = std::make_shared<CompanionKey>(key);
    return 1;
}

// The swapped arguments give the order: 1 when b is newer, 0 when a is newer or equal, never a
// negative value.
int ill_newest_compare(const PickNode* a, const PickNode* b) {
    return is_newer(b->find, a->find);
}

int ill_policy_newest_compare(const PickNode* a, const PickNode* b) {
    return ill_newest_compare(a, b);
}

int ill_disability_newest_compare(const PickNode* a, const PickNode* b) {
    return ill_newest_compare(a, b);
}

int ill_companion_compare(const PickNode* a, const PickNode* b) {
    return ill_newest_compare(a, b);
}

} // namespace qrv
