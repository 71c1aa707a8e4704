// Alt+V in the vehicle fields of the line entry form, with the form wired to the lookup as
// the program wires it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shoplog/data_files.h"
#include "shoplog/help_texts.h"
#include "shoplog/shop_screens.h"
#include "tui/list_window.h"
#include "vehicle/help_texts.h"
#include "vehicle/lookup_fixture.h"

namespace {

using vehicle_testing::LookupFixture;

// Both reports are swallowed, so a test gets the reporter that the screens need without a title or
// an error message being drawn into the cells it compares.
struct SilentReporter final : shoplog::DataFileReporter {
    void show_title(std::string_view) override {}
    void show_write_error(std::string_view) override {}
};

// The members are built in the order of declaration, so screens must stay last: its initialiser
// uses the log, both windows, active and reporter, besides the fixture's own members. Since active
// points into this object and the lambda holds this, a copy would still refer to the original.
struct FormWithLookup : LookupFixture {
    FormWithLookup() {
        upper.lw_top = 6;
        upper.lw_bottom = 19;
        upper.lw_left = 1;
        upper.lw_right = 79;
        lower.lw_top = 21;
        lower.lw_bottom = 25;
        lower.lw_left = 1;
        lower.lw_right = 79;
    }

    shoplog::ShopLog log;
    tui::ListWindow upper;
    tui::ListWindow lower;
    tui::ListWindow* active = &upper;
    SilentReporter reporter;
    shoplog::ShopScreens screens{ui,
                                 log,
                                 config,
                                 files,
                                 clock,
                                 upper,
                                 lower,
                                 active,
                                 reporter,
                                 [this](std::string_view number) { vehicle::lookup_vehicle(lookup_record, number); },
                                 {}};
};

// The number of tabs picks the field: two reach vehicle_number, four reach spare_vehicle. The
// whole key script is queued before edit_line_form runs and eats it. The plain F1 and the three
// look_then calls leave one shot each, which makes four.
TEST(LookupFromEntryForm, AltVWithSevenCharactersShowsThatVehicleAtOnce) {
    for (int tabs : {2, 4}) {
        SCOPED_TRACE(tabs == 2 ? "Vehicle number" : "Replacement vehicle");
        FormWithLookup f;
        f.put_lookup_file(vehicle_testing::vehicle_record("1234567"));
        // The test sets the form's help context itself, so finding it again in the last shot shows
        // that the lookup put it back.
        f.ui.events.help_context = shoplog::LINE_FORM_HELP;
        for (int i = 0; i < tabs; ++i)
            f.term.key(tui::KEY_TAB);
        f.term.type("123456");
        f.term.key(platform::alt_letter_key('V'));  // six characters: an ordinary key of the field
        f.term.key(tui::KEY_F1);
        f.term.type("7");
        f.look_then(platform::alt_letter_key('V'));
        f.look_then(platform::letter_key('N'));
        f.look_then(tui::KEY_ESC);

        shoplog::VehicleLine line{};
        EXPECT_EQ(shoplog::edit_line_form(f.screens, line), tui::FIELD_CANCEL);

        ASSERT_EQ(f.shots.size(), 4u);
        const LookupFixture::Shot& six = f.shots[0];
        const LookupFixture::Shot& seven = f.shots[1];
        const LookupFixture::Shot& lookup = f.shots[2];
        const LookupFixture::Shot& back = f.shots[3];
        EXPECT_EQ(six.help, shoplog::LINE_FORM_HELP);
        EXPECT_FALSE(six.shows("GLMS Data Updated"));
        EXPECT_TRUE(six.shows("<Enter> OK"));
        // Seven: the vehicle's data straight away, without the number prompt or the form's
        // button box.
        EXPECT_EQ(lookup.help, vehicle::LOOKUP_HELP);
        EXPECT_EQ(lookup.window_text(6), "Vehicle Number:    1234567  ");
        EXPECT_FALSE(lookup.shows("< GLMS Lookup >"));
        EXPECT_FALSE(lookup.shows("<Enter> OK"));
        // After the lookup the form is as it was, its help and button box included.
        EXPECT_EQ(back.help, shoplog::LINE_FORM_HELP);
        // The seven shot was taken just before Alt+V opened the lookup, so any cell the lookup
        // left behind would differ here.
        EXPECT_EQ(back.cells, seven.cells);
        EXPECT_TRUE(f.term.script_done());

        // The form was cancelled with Esc, and still the typed number stands in the line's slot.
        const std::string_view typed = tabs == 2 ? shoplog::slot_text(line.vehicle_number)
                                                 : shoplog::slot_text(line.spare_vehicle);
        EXPECT_EQ(typed, "1234567");
        EXPECT_STREQ(f.state.key, "1234567");
    }
}

}  // namespace
