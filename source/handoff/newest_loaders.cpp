#include "source/handoff/newest_loaders.h"

#include <functional>
#include <string>
#include <utility>

#include "source/handoff/illustration_pickers.h"
#include "source/illustration/load_by_extension.h"

namespace qrv {

namespace {

std::string directory_or(std::string_view own, std::string_view fallback) {
    return std::string(own.empty() ? fallback : own);
}

// The candidates of a directory that a descriptor keeps, in its order, built by the file picker's
// list builder with the given context. A list the picker held before is put aside for the time
// of the build and restored after, so that a loader never frees a list somebody is showing.
class Candidates {
public:
    Candidates(const PickDesc& desc, const std::string& dir, const char* pattern,
               IllPickContext context)
        : scope_(std::move(context)), saved_list_(std::exchange(g_pick_list, nullptr)),
          saved_desc_(g_pick_desc) {
        int code = PICK_OK;
        pick_build_list(&desc, dir, pattern, code);
    }
    ~Candidates() {
        pick_free_list();
        g_pick_list = saved_list_;
        g_pick_desc = saved_desc_;
    }
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    // The first kept candidate that `want` accepts, else null.
    template <typename Want>
    const PickNode* first(Want want) const {
        for (const PickNode* n = g_pick_list; n; n = n->next) {
            if (n->path && want(n)) {
                return n;
            }
        }
        return nullptr;
    }
    const PickNode* first() const {
        return first([](const PickNode*) { return true; });
    }

private:
    IllPickScope scope_;
    PickNode* saved_list_;
    const PickDesc* saved_desc_;
};

PickDesc descriptor(std::function<int(PickNode*)> filter,
                    std::function<int(const PickNode*, const PickNode*)> compare) {
    PickDesc d;
    d.filter = std::move(filter);
    d.compare = std::move(compare);
    return d;
}

std::string file_name_of(const PickNode* n) {
    return std::string(n->find.name_view());
}

} // namespace

bool ill_load_newest_policy(PolicyIllustration& ill, std::string_view data_directory) {
    const std::string dir = directory_or(ill.Directory.view(), data_directory);
    const PickDesc desc = descriptor(ill_policy_kind_filter, ill_policy_newest_compare);
    const Candidates list(desc, dir, "*.*", {});
    // The newest that still loads: a file may change between the scan and the load.
    for (const PickNode* n = list.first(); n; n = n->next) {
        if (n->path && ill_load_by_extension(*n->path, ill, Messages::Show)) {
            ill.FileName.set(file_name_of(n));
            ill.Directory.set(dir);
            return true;
        }
    }
    return false;
}

bool ill_load_newest_disability(DisabilityIllustration& d, std::int16_t life_age,
                                std::string_view data_directory) {
    const std::string dir = directory_or(d.directory(), data_directory);
    const PickDesc desc = descriptor(ill_disability_age_filter, ill_disability_newest_compare);
    const Candidates list(desc, dir, "*.ASD", {life_age, {}});
    const PickNode* n = list.first();
    if (!n || !ill_load_disability(*n->path, d)) {
        return false;
    }
    d.set_file_name(file_name_of(n));
    d.set_directory(dir);
    return true;
}

bool ill_load_newest_ltc(CaseIllustrations& c, std::string_view data_directory) {
    const std::string dir = directory_or(c.ltc_directory.view(), data_directory);
    const PickDesc desc = descriptor(ill_ltc_age_filter, ill_newest_compare);
    const Candidates list(desc, dir, "*.*", {c.life.Client.Age, {}});
    const PickNode* n = list.first();
    if (!n || !ltc_load_by_extension(*n->path, c.ltc, Messages::Show)) {
        return false;
    }
    c.ltc_file_name.set(file_name_of(n));
    c.ltc_directory.set(dir);
    return true;
}

void ill_load_companions(CaseIllustrations& c) {
    const std::string dir = c.life.Directory.str();
    const PickDesc desc = descriptor(ill_companion_filter, ill_companion_compare);
    // Disability illustrations are block files; long-term-care ones are block or text block files.
    const Candidates list(desc, dir, "*.AS?", {c.life.Client.Age, c.life.Client.Name.str()});
    const auto of_kind = [](std::uint8_t kind) {
        return [kind](const PickNode* n) {
            const CompanionKey* key = ill_companion_key(n);
            return key && (key->kinds & kind) != 0;
        };
    };

    if (const PickNode* n = list.first(of_kind(kCompanionDisability))) {
        DisabilityIllustration loaded = c.disability;
        if (ill_load_disability(*n->path, loaded)) {
            loaded.set_file_name(file_name_of(n));
            loaded.set_directory(dir);
            c.disability = loaded;
        }
    }
    if (const PickNode* n = list.first(of_kind(kCompanionLtc))) {
        if (ltc_load_by_extension(*n->path, c.ltc, Messages::Silent)) {
            c.ltc_file_name.set(file_name_of(n));
            c.ltc_directory.set(dir);
        }
    }
}

} // namespace qrv
