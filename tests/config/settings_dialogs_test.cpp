// The Config dialogs on the headless toolkit: keys as the clerk types them, and the
// configuration record (or the screen) that must follow.

#include "config/settings_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "config/config_text.h"
#include "config/configuration.h"
#include "config/numeric_field_hook.h"
#include "platform/headless_terminal.h"
#include "support/scratch_directory.h"
#include "support/screen_fixture.h"
#include "tui/events.h"

namespace config {
namespace {

using testing_support::ScratchDirectory;
using testing_support::ScreenFixture;

// Everything a dialog needs, with a default configuration already in memory. Tests queue the keys
// first and then call the dialog, which runs until it closes or the script is used up. The screens
// object is built from f.ui, config and files, so it has to be declared after them.
struct DialogFixture {
    ScreenFixture f;
    ScratchDirectory dir;
    platform::Files files{dir.path()};
    ConfigRecord config{};
    ConfigScreens s{f.ui, config, files};
    DialogFixture() {
        set_default_configuration(config);
        f.ui.hooks.background_job = [] { return true; };  // no clock: screens compare whole
    }
    void keys(std::initializer_list<std::uint16_t> codes) {
        for (std::uint16_t c : codes)
            f.term.key(c);
    }
    // Looks at rows 1 to 25 one at a time, so a text that continues on the next row is not found.
    bool screen_shows(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (f.row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(PortDialog, OpensOnTheItemOfTheCurrentPort) {
    struct Case {
        const char* port;
        // Place in the list counted from 0. The lpt ports come first, com3 is at 5 and File is
        // last at 7; a port text that matches no item opens the list on the first one.
        int index;
    } cases[] = {{"lpt1", 0}, {"lpt3", 2}, {"com3", 5}, {"File", 7},
                 {"PRN", 0},  {"lpt", 0},  {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ConfigRecord config{};
        set_default_configuration(config);
        set_field_text(config.printer_port, c.port);
        EXPECT_EQ(port_initial_index(config), c.index);
    }
}

TEST(PortDialog, ChoosingAPortSetsItAndOnlyLptPortsSetThePrinterNumber) {
    struct Case {
        const char* what;
        // The list has eight items, so 4 steps from lpt1 reach com2 and 8 steps come back to lpt1.
        int downs;  // from lpt1
        std::uint16_t last_key;
        const char* port;
        // An lpt port stores its place in the list, 2 for lpt3 and 0 for lpt1. For other ports the
        // 1 set below has to survive.
        int printer_number;
    } cases[] = {
        {"com2 keeps the printer number", 4, tui::KEY_ENTER, "com2", 1},
        {"lpt3 sets it to 2", 2, tui::KEY_ENTER, "lpt3", 2},
        {"Esc changes nothing", 3, tui::KEY_ESC, "lpt2", 1},
        {"Down from the last item wraps to the first", 8, tui::KEY_ENTER, "lpt1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogFixture t;
        set_field_text(t.config.printer_port, "lpt2");
        t.config.printer_number.set(1);
        // The list opens on lpt2, the current port, so one step up makes the counts in the table
        // start at lpt1.
        t.keys({tui::KEY_UP});  // from lpt2 to lpt1
        for (int i = 0; i < c.downs; ++i)
            t.keys({tui::KEY_DOWN});
        t.keys({c.last_key});
        choose_port(t.s);
        EXPECT_EQ(field_text(t.config.printer_port), c.port);
        EXPECT_EQ(t.config.printer_number.get(), c.printer_number);
        // A key left over would mean that the dialog closed earlier than the case expects.
        EXPECT_TRUE(t.f.term.script_done());
    }
}

TEST(PortDialog, FileAsksForTheFileNameAndEscKeepsEverything) {
    {
        DialogFixture t;
        // Enter opens the question for the file name and Esc leaves that one. The port must still
        // be lpt1 afterwards, so choosing File may take effect only once a name is entered.
        t.keys({tui::KEY_UP, tui::KEY_ENTER, tui::KEY_ESC});  // up wraps to "File..."
        choose_port(t.s);
        EXPECT_EQ(field_text(t.config.printer_port), "lpt1");
        EXPECT_EQ(field_text(t.config.print_file_name), "KVDSLG.PTF");
        EXPECT_TRUE(t.f.term.script_done());
    }
    {
        DialogFixture t;
        t.keys({tui::KEY_UP, tui::KEY_ENTER});
        t.f.term.key(tui::KEY_DELETE, platform::SHIFT_LEFT);  // erases the field
        t.f.term.type("OUT\\TODAY.PRN");
        t.keys({tui::KEY_ENTER});
        choose_port(t.s);
        EXPECT_EQ(field_text(t.config.printer_port), "File");
        EXPECT_EQ(field_text(t.config.print_file_name), "OUT\\TODAY.PRN");
        // File is item 7 of the list, yet the printer number stays at its default 0, because it is
        // not an lpt port.
        EXPECT_EQ(t.config.printer_number.get(), 0);
    }
}

TEST(PortDialog, TheSettingsPanelIsUpWhileTheListRunsAndGoneAfterwards) {
    DialogFixture t;
    set_field_text(t.config.printer_port, "File");
    set_field_text(t.config.grg_location, "GRG 12");
    // No key is queued, so the dialog throws when it asks for its first one. The screen then stays
    // as it was at that moment, with panel and list both up, and can be examined.
    EXPECT_THROW(choose_port(t.s), platform::ScriptExhausted);
    EXPECT_TRUE(t.screen_shows("< Current S")) << "the list covers the rest";
    // The expected texts here and below are cut off where the list overlaps the panel, so moving
    // or resizing either of them changes what can be found.
    EXPECT_TRUE(t.screen_shows("Printer Port: Fi"));
    EXPECT_TRUE(t.screen_shows("lpt1"));
    EXPECT_TRUE(t.screen_shows("Prompt for pa"));
    EXPECT_TRUE(t.screen_shows(" GRG 12"));
    EXPECT_TRUE(t.screen_shows("Current printer port is File"));

    DialogFixture u;
    // Taken before the dialog opens, as the state the screen has to return to.
    const auto clean = u.f.cells();
    u.keys({tui::KEY_ESC});
    choose_port(u.s);
    // The title band may change; everything below it is as it was.
    const auto after = u.f.cells();
    EXPECT_TRUE(std::equal(after.begin() + 160, after.end(), clean.begin() + 160));
}

TEST(PrinterTypeDialog, ChoosesTheTypeAndOpensOnTheCurrentOne) {
    struct Case {
        int type;
        std::initializer_list<std::uint16_t> keys;
        // Enter stores the item the list stands on, so a record without a printer type becomes 1
        // by Enter alone. Esc leaves the 0 as it is and does not turn it into the item shown.
        int result;
    } cases[] = {
        {0, {tui::KEY_ENTER}, 1},  // not selected opens on HP LaserJet
        {0, {tui::KEY_DOWN, tui::KEY_ENTER}, 2},
        {2, {tui::KEY_ENTER}, 2},  // opens on Epson LQ
        {2, {tui::KEY_ESC}, 2},
        {0, {tui::KEY_ESC}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DialogFixture t;
        t.config.printer_type.set(c.type);
        t.keys(c.keys);
        choose_printer_type(t.s);
        EXPECT_EQ(t.config.printer_type.get(), c.result);
    }
}

TEST(MarginsDialog, ValuesAboveTheMaximumAreLoweredAsTheFieldIsLeft) {
    {
        DialogFixture t;
        // The digits replace the 25 in the field instead of being added to it, and the first Tab
        // brings the value down to 100. The script ends there, which leaves the dialog on the
        // screen to be read.
        t.f.term.type("250");
        t.keys({tui::KEY_TAB});
        EXPECT_THROW(edit_margins(t.s), platform::ScriptExhausted);
        EXPECT_TRUE(t.screen_shows("TOP margin:  [100]")) << "shown as 100 on Tab";
        EXPECT_TRUE(t.screen_shows("LEFT margin: [ 25]"));
    }
    struct Case {
        const char* what;
        const char* top_typed;
        const char* left_typed;
        // The key that leaves the top field, and below it the key that ends the dialog. In the
        // second case Right stands behind the 7 and so moves to the left margin, where 999 is
        // typed and lowered to 100 by Enter.
        std::uint16_t leave_top;
        std::uint16_t end;
        int top, left;
    } cases[] = {
        {"250 on Tab, 50 on Enter", "250", "50", tui::KEY_TAB, tui::KEY_ENTER, 100, 50},
        {"Right behind the text moves on like Down", "7", "999", tui::KEY_RIGHT, tui::KEY_ENTER, 7,
         100},
        {"Esc keeps both", "10", "10", tui::KEY_TAB, tui::KEY_ESC, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogFixture t;
        t.f.term.type(c.top_typed);
        t.keys({c.leave_top});
        t.f.term.type(c.left_typed);
        t.keys({c.end});
        edit_margins(t.s);
        // In the Esc case the top field was already left with a 10 in it, but the record keeps 25:
        // the fields are copied to it only when the dialog is ended by Enter.
        EXPECT_EQ(t.config.top_margin.get(), c.top);
        EXPECT_EQ(t.config.left_margin.get(), c.left);
        EXPECT_FALSE(t.f.ui.field_editor.field_key_hook) << "the earlier (no) hook is back";
    }
}

TEST(TourTimesDialog, TimesAreClampedPaddedAndAnEmptyFieldClearsItsTour) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;  // 0 stands for "type the text"
        const char* typed;
        // The three times as stored afterwards. A tour that is emptied stays an empty text and is
        // not padded to 0000, while 45 becomes 0045.
        std::array<const char*, 3> result;
    } cases[] = {
        {"3000 stored as 2400", {0, tui::KEY_ENTER}, "3000", {"2400", "1500", "2300"}},
        {"730 stored with a leading zero", {0, tui::KEY_ENTER}, "730", {"0730", "1500", "2300"}},
        {"tour 2 cleared",
         {tui::KEY_TAB, tui::KEY_DELETE, tui::KEY_ENTER},
         "",
         {"0700", "", "2300"}},
        {"Esc keeps all", {0, tui::KEY_ESC}, "1", {"0700", "1500", "2300"}},
        {"Shift+Tab wraps to tour 3",
         {tui::KEY_SHIFT_TAB, 0, tui::KEY_ENTER},
         "45",
         {"0700", "1500", "0045"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogFixture t;
        // Set explicitly so that the table does not depend on the default record, whose tour times
        // are empty.
        set_field_text(t.config.tour_end_times[0], "0700");
        set_field_text(t.config.tour_end_times[1], "1500");
        set_field_text(t.config.tour_end_times[2], "2300");
        // Typed text and single keys go into one queue in the order of the table, so a case can
        // move to another field before it types.
        for (std::uint16_t k : c.keys) {
            if (k == 0) {
                t.f.term.type(c.typed);
            } else {
                t.f.term.key(k);
            }
        }
        edit_tour_end_times(t.s);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(field_text(t.config.tour_end_times[i]), c.result[static_cast<std::size_t>(i)])
                << "tour " << i + 1;
        EXPECT_TRUE(t.f.term.script_done());
    }
}

// Calls the hook directly, without a dialog. It may change both the text and the key: the text is
// clamped and padded in place when the key leaves the field, and Right behind the last character
// is turned into Down so that the editor moves on.
TEST(NumericFieldHook, RewritesOnlyOnKeysThatLeaveTheField) {
    struct Case {
        std::uint16_t key;
        // Position of the cursor in the text, which decides for Left and Right: with "99", Left
        // leaves the field at 0 but not at 1, and Right leaves it at 2 but not at 1. Tab, Enter
        // and Up leave it from wherever the cursor is.
        int cursor;
        const char* text;
        const char* result;
        std::uint16_t key_after;
    } cases[] = {
        {tui::KEY_TAB, 4, "3000", "2400", tui::KEY_TAB},
        {tui::KEY_ENTER, 2, "12", "0012", tui::KEY_ENTER},
        {tui::KEY_LEFT, 0, "99", "0099", tui::KEY_LEFT},
        {tui::KEY_LEFT, 1, "99", "99", tui::KEY_LEFT},     // not at the start: stays
        {tui::KEY_RIGHT, 2, "99", "0099", tui::KEY_DOWN},  // behind the text: Down
        {tui::KEY_RIGHT, 1, "99", "99", tui::KEY_RIGHT},
        {0x0231, 2, "99", "99", 0x0231},                // typing: nothing
        {tui::KEY_TAB, 0, "", "", tui::KEY_TAB},        // empty: nothing
        {tui::KEY_UP, 4, "2399", "2399", tui::KEY_UP},  // hundredths not checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " key " << c.key);
        // Needs room for the padded result and not just for the text given: "12" grows to "0012"
        // in this buffer.
        char text[8];
        std::snprintf(text, sizeof text, "%s", c.text);
        tui::Event ev;
        ev.ev_type = tui::EventType::key;
        ev.ev_code = c.key;
        numeric_field_hook(TOUR_TIME_FORMAT, ev, text, c.cursor);
        EXPECT_STREQ(text, c.result);
        EXPECT_EQ(ev.ev_code, c.key_after);
    }
    // The margin format pads with blanks to three characters, where the tour format pads with
    // zeros to four.
    char margin[8] = "50";
    tui::Event tab;
    tab.ev_type = tui::EventType::key;
    tab.ev_code = tui::KEY_TAB;
    numeric_field_hook(MARGIN_FORMAT, tab, margin, 2);
    EXPECT_STREQ(margin, " 50");
}

TEST(OtherSettings, PaperPromptCityLocationAndSave) {
    struct PaperCase {
        std::uint16_t key;
        // The answer is stored as 1 or 0, and the letter counts in either case, here a small y and
        // a capital N. Esc keeps the value from before.
        int before, after;
    } paper[] = {{'y', 0, 1}, {'N', 1, 0}, {tui::KEY_ESC, 1, 1}};
    for (const PaperCase& c : paper) {
        SCOPED_TRACE(c.key);
        DialogFixture t;
        t.config.prompt_for_paper.set(c.before);
        // The letters in the table are plain characters and have to be turned into key codes,
        // while Esc is a key code already and is passed on unchanged.
        const std::uint16_t letter = platform::key_for_char(static_cast<char>(c.key));
        t.f.term.key(c.key == tui::KEY_ESC ? c.key : letter);
        ask_paper_prompt(t.s);
        EXPECT_EQ(t.config.prompt_for_paper.get(), c.after);
    }
    {
        // The steps share one fixture on purpose: the save at the end has to write the city
        // entered at the start.
        DialogFixture t;
        t.f.term.type("Springfield, IL 62701");
        t.keys({tui::KEY_ENTER});
        edit_city(t.s);
        EXPECT_EQ(field_text(t.config.city_state_zip), "Springfield, IL 62701");
        t.f.term.type("GRG 7");
        t.keys({tui::KEY_ESC});
        edit_location(t.s);
        EXPECT_EQ(field_text(t.config.grg_location), "") << "Esc stores nothing";
        EXPECT_FALSE(t.dir.has(CONFIG_FILE_NAME)) << "nothing reaches the disk before Save";
        save_configuration_command(t.s);
        const std::string saved = t.dir.get(CONFIG_FILE_NAME);
        ASSERT_EQ(saved.size(), CONFIG_RECORD_SIZE);
        // The city field begins at offset 468 of the file, and the text is 21 characters long.
        EXPECT_EQ(saved.substr(468, 21), "Springfield, IL 62701");
    }
}

}  // namespace
}  // namespace config
