// The line entry form on the headless display: where each field is edited, the checks made
// as a field is left (messages, tones, rewritten texts), F9, the service code help, Alt+V,
// the wrap from the last field to the first and the placement of the OK/Cancel box.

#include <cstring>
#include <string>
#include <vector>

#include "line_fixture.h"
#include "shop_screen_fixture.h"
#include "shoplog/entry_validation.h"
#include "shoplog/help_texts.h"
#include "shoplog/pane_updates.h"
#include "tui/events.h"
#include "tui/field_editor.h"
#include "vehicle/help_texts.h"

namespace shoplog::screen_testing {
namespace {

using platform::ScriptExhausted;

// A form on a fresh screen, with the form help in force as its callers set it.
struct FormRun : ShopWorld {
    FormRun() { f.ui.events.help_context = shoplog::LINE_FORM_HELP; }

    // Tab from field 0 to the given field.
    void go_to_field(int field) {
        for (int i = 0; i < field; ++i)
            f.term.key(tui::KEY_TAB);
    }
    // Runs the form until the script is used up: the screen then shows the form waiting.
    void run_until_script_ends() { EXPECT_THROW(edit_line_form(screens, line), ScriptExhausted); }

    VehicleLine line{};
};

class EntryFormTest : public ::testing::Test, public FormRun {};

// The field editor works on the prompt row directly above the field's place in the line:
// the cursor of each field stands on the field's first column of the line below it.
TEST_F(EntryFormTest, EachFieldIsEditedAboveItsColumnOfTheLine) {
    struct Case {
        int field;
        const char* prompt_end;  // the prompt's last characters, just left of the field
        int line_column;
    };
    const Case cases[] = {
        {0, "", 1},          {1, "", 11},           {2, "Number:  ", 17},
        {3, "Code:  ", 25},  {4, "Vehicle:  ", 28}, {5, "Number:  ", 36},
        {6, "today)  ", 41}, {7, "today)  ", 47},   {8, "Shop:  ", 53},
        {9, "Shop:  ", 58},  {10, "Repair:  ", 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "field " << c.field);
        FormRun t;  // a fresh form for each field
        t.go_to_field(c.field);
        t.run_until_script_ends();
        const int screen_col = c.line_column + 1;  // the line starts in screen column 2
        EXPECT_EQ(t.f.term.cursor_row(), 2);
        EXPECT_EQ(t.f.term.cursor_col(), screen_col);
        const std::string end = c.prompt_end;
        EXPECT_EQ(
            t.f.text(2, screen_col - static_cast<int>(end.size()), static_cast<int>(end.size())),
            end);
    }
}

TEST_F(EntryFormTest, FirstTwoPromptsPointAtTheirFieldsFromTheRight) {
    run_until_script_ends();
    EXPECT_EQ(f.text(2, 12, 14), "<── Station ID");
    FormRun second;
    second.go_to_field(1);
    second.run_until_script_ends();
    EXPECT_EQ(second.f.text(2, 19, 12), "<── Employee");
    EXPECT_EQ(second.f.text(2, 2, 10), std::string(10, ' '));
}

// Each case leaves the field with Tab after typing; the form then waits in the next field
// (accepted) or again in the same field with the refusal on the prompt row.
TEST_F(EntryFormTest, FieldChecksAsTheFieldIsLeft) {
    struct Case {
        const char* what;
        int field;
        std::vector<std::uint16_t> keys;
        int day_offset;
        std::string stored;
        std::vector<unsigned> tones;
        std::string prompt_text;  // expected on the prompt row after the Tab
        int prompt_col;
    };
    const std::uint16_t F9 = platform::KEY_F9;
    const std::uint16_t PAD_PLUS = platform::KEY_KEYPAD_PLUS;
    auto keys_of = [](std::string_view text) {
        std::vector<std::uint16_t> keys;
        for (char c : text)
            keys.push_back(platform::key_for_char(c));
        return keys;
    };
    const Case cases[] = {
        {.what = "date with a dash",
         .field = 6,
         .keys = keys_of("3-7"),
         .day_offset = 0,
         .stored = "03/07",
         .tones = {},
         .prompt_text = "Date in Shop:",
         .prompt_col = 17},
        {.what = "impossible date",
         .field = 6,
         .keys = keys_of("2/30"),
         .day_offset = 0,
         .stored = "2/30",
         .tones = {660},
         .prompt_text = " Invalid date",
         .prompt_col = 42 + 8},
        {.what = "blank date",
         .field = 6,
         .keys = {},
         .day_offset = 0,
         .stored = "",
         .tones = {},
         .prompt_text = "Date in Shop:",
         .prompt_col = 17},
        {.what = "letter in a date",
         .field = 6,
         .keys = keys_of("a"),
         .day_offset = 0,
         .stored = "",
         .tones = {440},
         .prompt_text = "Date in Shop:",
         .prompt_col = 17},
        {.what = "F9 with the form a day ahead",
         .field = 6,
         .keys = {F9},
         .day_offset = 1,
         .stored = "01/23",
         .tones = {},
         .prompt_text = "Date in Shop:",
         .prompt_col = 17},
        {.what = "keypad + in the date in shop",
         .field = 7,
         .keys = {PAD_PLUS},
         .day_offset = 0,
         .stored = "01/22",
         .tones = {},
         .prompt_text = "Time in Shop:",
         .prompt_col = 39},
        {.what = "time of 2400",
         .field = 8,
         .keys = keys_of("2400"),
         .day_offset = 0,
         .stored = "2400",
         .tones = {660},
         .prompt_text = "INVALID TIME",
         .prompt_col = 54 + 6},
        {.what = "short time",
         .field = 8,
         .keys = keys_of("5"),
         .day_offset = 0,
         .stored = "0005",
         .tones = {},
         .prompt_text = "Days in Shop:",
         .prompt_col = 44},
        {.what = "time of 0",
         .field = 8,
         .keys = keys_of("0"),
         .day_offset = 0,
         .stored = "0",
         .tones = {},
         .prompt_text = "Days in Shop:",
         .prompt_col = 44},
        {.what = "F9 in the time",
         .field = 8,
         .keys = {F9},
         .day_offset = 0,
         .stored = "1276",
         .tones = {},
         .prompt_text = "Days in Shop:",
         .prompt_col = 44},
        {.what = "lower-case service code",
         .field = 3,
         .keys = keys_of("sm"),
         .day_offset = 0,
         .stored = "SM",
         .tones = {},
         .prompt_text = "Replacement Vehicle:",
         .prompt_col = 7},
        {.what = "unknown service code",
         .field = 3,
         .keys = keys_of("x"),
         .day_offset = 0,
         .stored = "X",
         .tones = {660},
         .prompt_text = "Invalid Service Code... (Press <F1> for list",
         .prompt_col = 26 + 6},
        {.what = "letter in the days",
         .field = 9,
         .keys = keys_of("a7"),
         .day_offset = 0,
         .stored = "7",
         .tones = {350},
         .prompt_text = "Reason for Repair:",
         .prompt_col = 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormRun t;
        t.log.day_offset = c.day_offset;
        t.go_to_field(c.field);
        for (std::uint16_t k : c.keys)
            t.f.term.key(k);
        t.f.term.key(tui::KEY_TAB);
        t.run_until_script_ends();
        std::string stored;
        switch (c.field) {
            case 3:
                stored = slot_text(t.line.service_code);
                break;
            case 6:
                stored = slot_text(t.line.work_order_date);
                break;
            case 7:
                stored = slot_text(t.line.date_in_shop);
                break;
            case 8:
                stored = slot_text(t.line.time_in_shop);
                break;
            default:
                stored = slot_text(t.line.days_in_shop);
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(t.f.tone_frequencies(), c.tones);
        EXPECT_EQ(t.f.text(2, c.prompt_col, static_cast<int>(c.prompt_text.size())), c.prompt_text);
    }
}

TEST_F(EntryFormTest, DateInShopSetsTheDayCountAtOnce) {
    go_to_field(7);
    f.term.type("1-19");
    f.term.key(tui::KEY_TAB);
    run_until_script_ends();
    EXPECT_EQ(std::string(slot_text(line.days_in_shop)), "  4");
    EXPECT_EQ(f.text(3, 48, 14), "01/19        4");
}

// The first Esc on a refused date only repeats the refusal; a second Esc empties the field
// (all bytes zero, blanks on the screen), which then passes, and a third leaves the form.
TEST_F(EntryFormTest, EscapeOnARepeatedRefusalEmptiesTheField) {
    go_to_field(6);
    f.term.type("2/30");
    f.term.keys({tui::KEY_ESC, tui::KEY_ESC});
    run_until_script_ends();
    EXPECT_EQ(f.tone_frequencies(), (std::vector<unsigned>{660}));
    EXPECT_EQ(f.text(2, 42, 5), "     ");
    const char zeros[6] = {};
    EXPECT_EQ(std::memcmp(line.work_order_date, zeros, sizeof zeros), 0);

    FormRun t;
    t.go_to_field(6);
    t.f.term.type("2/30");
    t.f.term.keys({tui::KEY_ESC, tui::KEY_ESC, tui::KEY_ESC});
    EXPECT_EQ(edit_line_form(t.screens, t.line), tui::FIELD_CANCEL);
    EXPECT_EQ(std::string(slot_text(t.line.work_order_date)), "");
}

TEST_F(EntryFormTest, TabAndShiftTabWrapBetweenTheLastAndTheFirstField) {
    f.term.key(tui::KEY_SHIFT_TAB);
    run_until_script_ends();
    EXPECT_EQ(f.text(2, 43, 18), "Reason for Repair:");

    FormRun t;
    t.go_to_field(10);
    t.f.term.type("x");
    t.f.term.key(tui::KEY_TAB);
    t.run_until_script_ends();
    EXPECT_EQ(t.f.text(2, 12, 14), "<── Station ID");
    EXPECT_EQ(std::string(slot_text(t.line.reason)), "X");
}

TEST_F(EntryFormTest, TrailingBlanksAreRemovedAndEnterKeepsEverythingTyped) {
    f.term.type("north");
    f.term.key(tui::KEY_TAB);
    go_to_field(9);  // nine more Tabs: field 10
    f.term.type("brakes   ");
    f.term.key(tui::KEY_ENTER);
    EXPECT_EQ(edit_line_form(screens, line), tui::FIELD_ACCEPT);
    EXPECT_EQ(std::string(slot_text(line.station_id)), "NORTH");
    EXPECT_EQ(std::string(slot_text(line.reason)), "BRAKES");
    EXPECT_EQ(line.reason[6], '\0');
    // The form's rows are cleared for the screen underneath, and the box is gone.
    EXPECT_EQ(tui::saved_region_depth(f.ui), 0u);
    EXPECT_EQ(prompt_row(), std::string(78, ' '));
}

TEST_F(EntryFormTest, ServiceCodeFieldShowsTheCodeListOnF1) {
    go_to_field(3);
    f.term.key(platform::KEY_F1);
    run_until_script_ends();
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        shown = shown || f.row(r).find("Service and Account Codes:") != std::string::npos;
    EXPECT_TRUE(shown);

    // Leaving the field puts the form's help back.
    FormRun t;
    t.go_to_field(4);
    t.f.term.key(tui::KEY_ENTER);
    edit_line_form(t.screens, t.line);
    EXPECT_EQ(t.f.ui.events.help_context, shoplog::LINE_FORM_HELP);
}

// Alt+V runs the lookup only on a full vehicle number; meanwhile the OK/Cancel box is off
// the screen and the field's hook is off, and both come back for the rest of the edit.
TEST_F(EntryFormTest, AltVLooksUpAFullVehicleNumber) {
    bool box_shown_during_lookup = true;
    bool hook_during_lookup = true;
    screens.vehicle_lookup = [&](std::string_view number) {
        lookups.emplace_back(number);
        box_shown_during_lookup = tui::saved_region_depth(f.ui) > 0;
        hook_during_lookup = static_cast<bool>(f.ui.field_editor.field_key_hook);
        f.ui.events.help_context = vehicle::LOOKUP_HELP;
    };
    go_to_field(2);
    f.term.type("123456");
    f.term.key(platform::alt_letter_key('V'));
    f.term.type("7");
    f.term.key(platform::alt_letter_key('V'));
    f.term.key(tui::KEY_ENTER);
    EXPECT_EQ(edit_line_form(screens, line), tui::FIELD_ACCEPT);

    EXPECT_EQ(lookups, (std::vector<std::string>{"1234567"}));
    EXPECT_FALSE(box_shown_during_lookup);
    EXPECT_FALSE(hook_during_lookup);
    EXPECT_EQ(f.ui.events.help_context, shoplog::LINE_FORM_HELP);
    EXPECT_EQ(std::string(slot_text(line.vehicle_number)), "1234567");
    // Alt+V on six characters was an ordinary key, refused by the editor.
    EXPECT_EQ(f.tone_frequencies(), (std::vector<unsigned>{tui::FIELD_REFUSAL_HZ}));

    // After the lookup the box is back (below the empty pane's first row) and editing goes on.
    FormRun t;
    t.go_to_field(2);
    t.f.term.type("1234567");
    t.f.term.key(platform::alt_letter_key('V'));
    t.run_until_script_ends();
    EXPECT_EQ(t.lookups, (std::vector<std::string>{"1234567"}));
    EXPECT_EQ(t.f.text(7, 22, 1), "┌");
    EXPECT_EQ(tui::saved_region_depth(t.f.ui), 1u);
    EXPECT_TRUE(static_cast<bool>(t.f.ui.field_editor.field_key_hook));
}

TEST_F(EntryFormTest, ButtonBoxSitsBelowTheSelectedLineOrFromRowSix) {
    struct Case {
        int selected_row;
        int box_top;
    };
    for (const Case c : {Case{7, 8}, Case{9, 10}, Case{10, 6}, Case{12, 6}}) {
        FormRun t;
        for (int i = 0; i < 8; ++i)
            testing::append_line(t.log.in_shop_lines, {.station_id = "S"});
        t.show_panes();
        select_line(t.f.ui, t.upper, c.selected_row - UPPER_TOP);
        t.run_until_script_ends();
        EXPECT_EQ(t.f.text(c.box_top, 22, 1), "┌") << c.selected_row;
        EXPECT_EQ(t.f.text(c.box_top + 2, 58, 1), "┘") << c.selected_row;
        EXPECT_NE(t.f.row(c.box_top + 1).find("<Enter> OK"), std::string::npos) << c.selected_row;
    }
}

// A click on the prompt row beside a field is passed on to the next or previous field. One
// that lies on no field (a gap between two fields, right of the last one) used to be passed
// back and forth for ever; it now stops in the field the click reached last, which takes
// the typing that follows.
TEST_F(EntryFormTest, AClickOnNoFieldOfThePromptRowStopsInTheFieldItReached) {
    struct Case {
        int click_col;
        int field_col;  // screen column of the field the typing goes to
    };
    const Case cases[] = {{11, 12}, {28, 29}, {79, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "click in column " << c.click_col);
        FormRun t;
        t.f.term.click(c.click_col, 2);
        t.f.term.type("ABC");
        t.run_until_script_ends();
        EXPECT_EQ(t.f.text(2, c.field_col, 3), "ABC");
        EXPECT_EQ(t.f.term.cursor_col(), c.field_col + 3);
    }
}

}  // namespace
}  // namespace shoplog::screen_testing
