/*
 * Drives the save step with canned answers in place of the dialogs and checks which question was
 * asked, which file appeared and how the editor's flags ended. Each case works in its own
 * temporary directory, so counting files there shows whether anything was written.
 */
#include "source/illustration/ilx_write_flow.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"

namespace qrv {
namespace {

// Stands for any key but F10, the only one the save step tells apart.
constexpr std::uint16_t kKeyEsc = 0x011B;

// Counts the questions asked and replies with the answers set beforehand.
struct Recorder {
    int save_questions = 0;
    int modified_questions = 0;
    std::vector<Notice> errors;
    bool save_answer = true;
    ModifiedAnswer modified_answer = ModifiedAnswer::Replace;

    // The callbacks hold a pointer to this Recorder, so it must outlive the dialogs returned;
    // changing an answer later still takes effect.
    IlxWriteDialogs dialogs() {
        return {[this] {
                    ++save_questions;
                    return save_answer;
                },
                [this] {
                    ++modified_questions;
                    return modified_answer;
                },
                [this](const Notice& n) { errors.push_back(n); }};
    }
};

std::size_t files_in(const fixtures::TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.dir()),
                                                  std::filesystem::directory_iterator()));
}

// An empty name and one not ending in ILX lead to the plain save question, which F10 skips. An
// .ILX name of either case leads to the three-way question, even with F10.
TEST(IlxWriteFlow, WhereTheWorkCopyGoes) {
    const struct {
        const char* file_name;
        std::uint16_t key;
        bool save_answer;
        ModifiedAnswer modified_answer;
        int save_questions, modified_questions;
        const char* written_name; // empty: nothing written
    } cases[] = {
        {"", kKeyF10, true, ModifiedAnswer::Replace, 0, 0, "2B3C4D5E.ILX"},
        {"", kKeyEsc, true, ModifiedAnswer::Replace, 1, 0, "2B3C4D5E.ILX"},
        {"", kKeyEsc, false, ModifiedAnswer::Replace, 1, 0, ""},
        {"C_AUTO_C.ASD", kKeyF10, true, ModifiedAnswer::Replace, 0, 0, "2B3C4D5E.ILX"},
        {"OLD.ILX", kKeyF10, true, ModifiedAnswer::Replace, 0, 1, "OLD.ILX"},
        {"OLD.ilx", kKeyEsc, true, ModifiedAnswer::SaveAsNew, 0, 1, "2B3C4D5E.ILX"},
        {"OLD.ILX", kKeyEsc, true, ModifiedAnswer::DoNotSave, 0, 1, ""},
    };
    for (const auto& c : cases) {
        fixtures::TempDir dir;
        PolicyIllustration work = fixtures::sample_life();
        work.Directory.set(dir.dir());
        work.FileName.set(c.file_name);
        // In order: modified endowment yes, changed yes, ask to load no, and the key.
        IlxEditorState editor{work, true, true, false, c.key};
        Recorder r;
        r.save_answer = c.save_answer;
        r.modified_answer = c.modified_answer;
        // The key comes back even where nothing was written, because declining is not a failure.
        EXPECT_EQ(ill_write_ilx(editor, r.dialogs(), 0x2B3C4D5E), c.key) << c.file_name;
        EXPECT_EQ(editor.last_key, c.key);
        EXPECT_EQ(r.save_questions, c.save_questions) << c.file_name;
        EXPECT_EQ(r.modified_questions, c.modified_questions) << c.file_name;
        // This holds for the unsaved cases too, as it depends on the change flag and not on a
        // write.
        EXPECT_TRUE(editor.ask_to_load);
        EXPECT_FALSE(editor.changed);
        const std::string written = c.written_name;
        EXPECT_EQ(files_in(dir), written.empty() ? 0u : 1u) << c.file_name;
        if (!written.empty()) {
            EXPECT_TRUE(dir.exists(written)) << c.file_name;
            EXPECT_EQ(work.FileName.view(), written);
            // 3 follows from the modified endowment answer given above.
            EXPECT_EQ(work.Options, 3);
        } else {
            EXPECT_EQ(work.FileName.view(), c.file_name);
        }
    }
}

TEST(IlxWriteFlow, AFailedWriteKeepsTheEditorOpen) {
    PolicyIllustration work = fixtures::sample_life();
    // The directory does not exist, so the write itself fails after F10 has skipped the question.
    work.Directory.set("/nonexistent/dir/");
    IlxEditorState editor{work, false, true, false, kKeyF10};
    Recorder r;
    EXPECT_EQ(ill_write_ilx(editor, r.dialogs(), 7), 0);
    EXPECT_EQ(editor.last_key, 0);
    EXPECT_TRUE(editor.changed);
    // The early return comes before the flags are updated, so a later attempt still sees the
    // change.
    EXPECT_FALSE(editor.ask_to_load);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].text, "Unable to write illustration data.");
}

TEST(IlxWriteFlow, WithoutAChangeThereIsNoQuestionToLoad) {
    fixtures::TempDir dir;
    PolicyIllustration work = fixtures::sample_life();
    work.Directory.set(dir.dir());
    // F10 on this work copy saves it although the change flag is off.
    IlxEditorState editor{work, false, false, false, kKeyF10};
    Recorder r;
    ill_write_ilx(editor, r.dialogs(), 7);
    EXPECT_FALSE(editor.ask_to_load);
    EXPECT_EQ(work.Options, 1);
}

} // namespace
} // namespace qrv
