/*
 * Exercises the form's validators, enabling predicates, recalculation and print key directly,
 * without running the form loop. They all work on the global record g_ea and on the form engine's
 * globals, so the fixture resets these before each test. Keys are queued on the simulated keyboard
 * before a call that may ask a question. Besides return values, the tests check the side effects:
 * corrected fields, cleared inputs and recomputed results.
 */
#include <gtest/gtest.h>

#include "lib/bios/keyboard.h"
#include "lib/config/client_config.h"
#include "lib/form/form_engine.h"
#include "lib/form/form_table_check.h"
#include "lib/window/testing.h"
#include "tsa_calc/ea_form.h"

namespace qrv::tsax {
namespace {

using namespace qrv;

// The worked example of a state teacher: 28, retiring at 65 on a 12,000 pension, 3 years.
void teacher_example() {
    g_ea.Age = 28;
    g_ea.RetirementAge = 65;
    g_ea.AnnualPension = 1200000;
    g_ea.YearsOfService = 3;
    g_ea.PlanYears = 3;
    g_ea.PriorTsaContribs = 720000;
    g_ea.StateTeacher = 1;
    g_field_changed = 1;
}

// Age 40 is the valid starting point, and g_field_changed is set because the age validator accepts
// an unchanged field without looking at it.
struct EaForm : ::testing::Test {
    ScreenFixture screen;
    EaForm() {
        g_ea = AllowanceRecord{};
        ea_set_defaults(g_ea);
        g_ea.Age = 40;
        g_cur_form = &EA_FORM;
        g_field_changed = 1;
    }
};

TEST_F(EaForm, TableIsSound) {
    EXPECT_TRUE(form_table_check(EA_FORM, 22, 80).empty());
}

TEST_F(EaForm, ValidatorsCorrectOutOfRangeValues) {
    struct Case {
        const char* name;
        int (*validate)(void*);
        std::int16_t* field;
        std::int16_t age;
        std::int16_t typed;
        std::int16_t stored;
        int accepted;
    };
    // The cap on years follows the age: 20 - 16 = 4, while ages 16 and 17 both allow one year. A
    // corrected value is stored, yet the validator returns 0, so the entry does not count as
    // accepted.
    const Case cases[] = {
        {"age 85 becomes 79", ea_validate_age, &g_ea.Age, 40, 85, 79, 0},
        {"age 15 becomes 16", ea_validate_age, &g_ea.Age, 40, 15, 16, 0},
        {"retirement at 90 becomes 80", ea_validate_retirement_age, &g_ea.RetirementAge, 40, 90, 80,
         0},
        {"retirement at the age becomes age + 1", ea_validate_retirement_age, &g_ea.RetirementAge,
         40, 40, 41, 0},
        {"retirement after the age is taken", ea_validate_retirement_age, &g_ea.RetirementAge, 40,
         62, 62, 1},
        {"age 20 allows four years", ea_validate_years, &g_ea.YearsOfService, 20, 9, 4, 0},
        {"no years becomes one", ea_validate_years, &g_ea.YearsOfService, 40, 0, 1, 0},
        {"age 16 still takes one year", ea_validate_years, &g_ea.YearsOfService, 16, 1, 1, 1},
        {"age 17 refuses two years", ea_validate_years, &g_ea.YearsOfService, 17, 2, 1, 0},
    };
    for (const auto& c : cases) {
        // The age has to be set before the typed value: in the age cases both are the same field,
        // and the typed value must win.
        g_ea.Age = c.age;
        *c.field = c.typed;
        g_field_changed = 1;
        screen.port.type("\r"); // "New Client ?" answers No when asked
        EXPECT_EQ(c.validate(c.field), c.accepted) << c.name;
        EXPECT_EQ(*c.field, c.stored) << c.name;
    }
}

TEST_F(EaForm, UnchangedFieldsAreNotValidated) {
    g_ea.Age = 99;
    g_field_changed = 0;
    EXPECT_EQ(ea_validate_age(&g_ea.Age), 1);
    EXPECT_EQ(g_ea.Age, 99);
}

TEST_F(EaForm, YearsAcceptedCopyToPlanYears) {
    g_ea.YearsOfService = 12;
    g_ea.PlanYears = 3;
    // Even an unchanged field is copied: the plan years go from 3 to 12 although there is nothing
    // new to validate.
    g_field_changed = 0;
    EXPECT_EQ(ea_validate_years(&g_ea.YearsOfService), 1);
    EXPECT_EQ(g_ea.PlanYears, 12);
}

TEST_F(EaForm, NewAgeKeepsRetirementAndYearsPossible) {
    g_ea.RetirementAge = 65;
    g_ea.YearsOfService = 30;
    g_ea.Age = 70;
    screen.port.type("\r"); // No
    EXPECT_EQ(ea_validate_age(&g_ea.Age), 1);
    // Retirement at 65 is no longer possible at age 70, so it moves to age + 1. At age 20 the 30
    // years of service drop to 20 - 16 = 4, and the plan years follow.
    EXPECT_EQ(g_ea.RetirementAge, 71);
    g_ea.Age = 20;
    screen.port.type("\r");
    ea_validate_age(&g_ea.Age);
    EXPECT_EQ(g_ea.YearsOfService, 4);
    EXPECT_EQ(g_ea.PlanYears, 4);
}

TEST_F(EaForm, NewClientYesResetsTheCase) {
    g_ea.Compensation = 5000000;
    g_ea.StateTeacher = 1;
    g_ea.Sex = 0;
    g_config.rtv_word = 0x1234;
    config_set_text(g_config.prepared_for, "Kept");
    g_config.header.second = 691;
    g_ea.Age = 50;
    screen.port.push_key(bios::ext(72)); // Up: from "No" to "Yes"
    screen.port.type("\r");
    EXPECT_EQ(ea_validate_age(&g_ea.Age), 1);
    // The age just typed survives the reset, while the other case fields checked below return to
    // their defaults.
    EXPECT_EQ(g_ea.Age, 50);
    EXPECT_EQ(g_ea.Compensation, 0);
    EXPECT_EQ(g_ea.StateTeacher, 0);
    EXPECT_EQ(g_ea.Sex, 1);
    EXPECT_EQ(g_config.rtv_word, 0) << "the client area of the configuration is cleared";
    EXPECT_EQ(config_text(g_config.prepared_for), "Kept");
}

// The predicates do more than answer: when a field does not apply they overwrite it. At 10 years
// Prior10 takes the value of PriorContribs; at 14 it is open for input but the catch-up is still
// closed; at 15 the catch-up opens.
TEST_F(EaForm, PredicatesClearWhatDoesNotApply) {
    g_ea.PriorContribs = 1000;
    g_ea.Prior10 = 7;
    g_ea.SalaryReductionTotal = 5;
    g_ea.ExcessContribs = 6;
    g_ea.ResultCatchup15 = 9;
    g_ea.YearsOfService = 10;
    EXPECT_EQ(ea_enable_prior10(), 0);
    EXPECT_EQ(g_ea.Prior10, 1000);
    EXPECT_EQ(g_ea.SalaryReductionTotal, 0);
    EXPECT_EQ(g_ea.ResultCatchup15, 0);
    g_ea.YearsOfService = 14;
    // Set again because the earlier call already zeroed it; otherwise the check below would prove
    // nothing.
    g_ea.SalaryReductionTotal = 5;
    EXPECT_EQ(ea_enable_prior10(), 1);
    EXPECT_EQ(ea_enable_catchup(), 0);
    EXPECT_EQ(g_ea.SalaryReductionTotal, 0);
    g_ea.YearsOfService = 15;
    EXPECT_EQ(ea_enable_catchup(), 1);
}

TEST_F(EaForm, ResultsFollowThePredicates) {
    // Ten years: the catch-up inputs are cleared before the limits are computed, so the form
    // and the booklet agree.
    g_ea.YearsOfService = 10;
    g_ea.Compensation = 3000000;
    g_ea.PriorContribs = 1000000;
    g_ea.Prior10 = 0;
    ea_recompute();
    // The zero entered above is replaced by the full 10,000 dollars of prior contributions.
    EXPECT_EQ(g_ea.Prior10, 1000000);
    EXPECT_EQ(g_ea.ResultElectionA, 950000);
    EXPECT_EQ(g_ea.ResultStandard, 600000);
}

TEST_F(EaForm, StateTeacherAnswerComputesTheEstimate) {
    teacher_example();
    EXPECT_EQ(ea_validate_state_teacher(&g_ea.StateTeacher), 1);
    // The figure also depends on the defaults: 8.08 is used undivided, so the pension form must
    // start at the one with 100 percent.
    EXPECT_EQ(g_ea.IncludeAsPrior, 833443);
    EXPECT_EQ(g_ea.PriorContribs, 833443);
}

int g_prints = 0;
void count_print() {
    ++g_prints;
}

TEST_F(EaForm, PrintKeysCheckTheFieldJustEditedFirst) {
    g_prints = 0;
    ea_set_screen_hooks({count_print, nullptr, nullptr, nullptr});
    g_ea.Age = 45;
    g_ea.YearsOfService = 40; // typed, not yet checked
    // Index 3 must be the years field of EA_FORM; moving fields in the form means changing this
    // number.
    g_cur_field = 3;
    g_field_changed = 1;
    g_last_key = KEY_F10;
    ea_form_keys();
    EXPECT_EQ(g_prints, 0) << "a value the check refuses is not printed";
    // The cap at age 45 is 45 - 16 = 29. The first F10 only corrects the value; the second finds
    // it valid and prints.
    EXPECT_EQ(g_ea.YearsOfService, 29);
    g_field_changed = 1;
    g_last_key = KEY_F10;
    ea_form_keys();
    EXPECT_EQ(g_prints, 1);
    // The hooks outlive the test, so they are cleared to keep later tests from calling
    // count_print.
    ea_set_screen_hooks({});
}

TEST_F(EaForm, StateTeacherEstimateFollowsAgeAndYears) {
    teacher_example();
    ea_validate_state_teacher(&g_ea.StateTeacher);
    ASSERT_EQ(g_ea.PriorContribs, 833443);
    g_ea.Age = 40; // 25 years to retirement + 3: Table II at 28
    g_field_changed = 1;
    screen.port.type("\r"); // not a new client
    ea_validate_age(&g_ea.Age);
    EXPECT_EQ(g_ea.PlanYears, 3) << "the plan's years are kept";
    // Table II at 28 is 0.0105, so the estimate becomes 96,960 x 0.0105 x 3 + 7,200 = 10,254.24
    // dollars.
    EXPECT_NE(g_ea.IncludeAsPrior, 833443);
    EXPECT_EQ(g_ea.PriorContribs, g_ea.IncludeAsPrior);
}

} // namespace
} // namespace qrv::tsax
