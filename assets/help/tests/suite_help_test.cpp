// Checks the suite's built help files: every topic a program asks for is there, the form topics
// carry an anchor for each field, every link leads to a topic of the same file, and every line
// fits the help window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "lib/help/help_files.h"
#include "lib/help/help_topics.h"
#include "source/ace_plan/ace_help_topics.h"
#include "tests/support/suite_run.h"
#include "tsa_calc/tsax_help_topics.h"
#include "tsa_print/tsaxprnt_help_topics.h"

namespace qrv::help {
namespace {

// Every program's table.
template <typename Topic, std::size_t A, std::size_t B, std::size_t C>
std::vector<Topic> gather(const Topic (&a)[A], const Topic (&b)[B], const Topic (&c)[C]) {
    // The array sizes are deduced from the arguments, so a longer table in one of the programs is
    // picked up without a change here.
    std::vector<Topic> all(std::begin(a), std::end(a));
    all.insert(all.end(), std::begin(b), std::end(b));
    all.insert(all.end(), std::begin(c), std::end(c));
    return all;
}
const std::vector<AskedTopic> kAskedTopics =
    gather(ace::kHelpTopics, tsaxprnt::kHelpTopics, tsax::kHelpTopics);
const std::vector<FormTopic> kFormTopics =
    gather(ace::kFormHelpTopics, tsaxprnt::kFormHelpTopics, tsax::kFormHelpTopics);

std::string suite_path(std::string_view file) {
    return test_support::suite_file(file).string();
}

// Opens the file anew for each topic. A file that can't be opened is reported here and gives null,
// as a missing topic does, so callers must test the result before using it. The list and the
// memory object end with this call.
std::unique_ptr<HelpTopic> load(std::string_view file, std::string_view name) {
    HelpFileList list({suite_path(file)});
    if (!list.open_first()) {
        ADD_FAILURE() << "cannot open " << suite_path(file) << ": " << list.first_error();
        return nullptr;
    }
    HelpMemory memory;
    return list.help_load_topic(name, memory).topic;
}

TEST(SuiteHelp, EveryTopicAProgramAsksForExists) {
    for (const AskedTopic& asked : kAskedTopics) {
        const auto topic = load(asked.file, asked.topic);
        ASSERT_NE(topic, nullptr) << asked.file << ": " << asked.topic;
        // A topic with a single line counts as having no real text.
        EXPECT_GT(topic->line_count(), 1u) << asked.file << ": " << asked.topic;
    }
}

TEST(SuiteHelp, FormTopicsHaveAnAnchorForEveryField) {
    for (const FormTopic& form : kFormTopics) {
        const auto topic = load(form.file, form.topic);
        ASSERT_NE(topic, nullptr) << form.topic;
        std::set<int> anchors;
        for (const HelpAnchor& a : topic->anchors()) {
            anchors.insert(a.number);
        }
        // Field numbers start at 0, as in the form engine's g_cur_field, so a form with 10 fields
        // needs anchors 0 to 9. Extra anchors do no harm.
        for (int field = 0; field < form.fields; ++field) {
            EXPECT_TRUE(anchors.contains(field)) << form.topic << ": no anchor " << field;
        }
    }
}

// Opens every topic reachable from the asked-for ones by links and checks each of them.
TEST(SuiteHelp, LinksLeadToTopicsAndLinesFitTheWindow) {
    std::set<std::string_view> files;
    for (const AskedTopic& asked : kAskedTopics) {
        files.insert(asked.file);
    }
    // Names a program opens a topic by that are not words for the reader ("values1").
    std::set<std::string_view> internal_names;
    for (const AskedTopic& asked : kAskedTopics) {
        const std::string_view t = asked.topic;
        // A name with a digit and no space is taken as internal; such a name must not turn up in
        // the text a reader sees.
        if (t.find(' ') == std::string_view::npos &&
            t.find_first_of("0123456789") != std::string_view::npos) {
            internal_names.insert(t);
        }
    }
    // With an empty set the search for internal names below would pass without checking anything.
    ASSERT_FALSE(internal_names.empty());
    for (const std::string_view file : files) {
        std::set<std::string> seen;
        std::deque<std::string> queue;
        for (const AskedTopic& asked : kAskedTopics) {
            // Programs can ask for the same topic, so a name is queued only when it is new to
            // seen.
            if (asked.file == file && seen.insert(std::string(asked.topic)).second) {
                queue.emplace_back(asked.topic);
            }
        }
        // Follows the links breadth first within one file. Since seen takes a name before it is
        // queued, each topic is loaded once and topics that link to each other don't cause an
        // endless loop.
        while (!queue.empty()) {
            const std::string name = queue.front();
            queue.pop_front();
            const auto topic = load(file, name);
            ASSERT_NE(topic, nullptr) << file << ": a link leads to the missing topic " << name;
            for (std::size_t i = 0; i < topic->line_count(); ++i) {
                std::size_t shown = 0;
                std::string line;
                for (const char c : topic->line(i)) {
                    const auto b = static_cast<std::uint8_t>(c);
                    // Link marks take no place on the screen: a line of 74 bytes with one start
                    // and one end mark counts as 72 and still fits.
                    shown += b == kLinkStart || b == kLinkEnd ? 0 : 1;
                    if (b != kLinkStart && b != kLinkEnd) {
                        // The line is rebuilt without the marks, so an internal name is found even
                        // where a mark stands inside it.
                        line.push_back(c);
                    }
                }
                EXPECT_LE(shown, 72u) << file << ": " << name << " line " << i;
                for (const std::string_view internal : internal_names) {
                    EXPECT_EQ(line.find(internal), std::string::npos)
                        << file << ": " << name << " line " << i << " shows " << internal;
                }
            }
            const auto& text = topic->text();
            for (std::size_t at = 0; at < text.size(); ++at) {
                // Scans the whole text instead of single lines, because help_link_text takes a
                // position in the full text.
                if (text[at] == kLinkStart) {
                    const std::string target =
                        topic->help_link_text(static_cast<std::uint32_t>(at));
                    if (seen.insert(target).second) {
                        queue.push_back(target);
                    }
                }
            }
        }
        // Guards against a walk that found hardly any topics and so proved little.
        EXPECT_GT(seen.size(), 5u) << file;
    }
}

} // namespace
} // namespace qrv::help
