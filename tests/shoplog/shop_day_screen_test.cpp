// A whole day at the shop log's screens, as the clerk works it: the screens are called in
// turn as the command table would call them, and the panes, the tones and the files on disk
// are checked along the way and at the end.

#include <cstring>
#include <string>

#include "line_fixture.h"
#include "shop_screen_fixture.h"
#include "shoplog/dates.h"
#include "tui/events.h"
#include "tui/field_editor.h"

namespace shoplog::screen_testing {
namespace {

using testing::LineFields;
using testing::make_line;

std::string record_bytes(const VehicleLine& line, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(&line), size);
}

std::string in_shop_record(const LineFields& fields) {
    return record_bytes(*make_line(fields), IN_SHOP_RECORD_SIZE);
}

class ShopDayTest : public ShopScreenTest {
  protected:
    // Yesterday's form: two vehicles still in the shop.
    void start_the_day() {
        dir.put("DSLG.DAT", in_shop_record({.station_id = "WEST",
                                            .employee = "JONES",
                                            .vehicle_number = "200",
                                            .date_in_shop = "01/15",
                                            .days_in_shop = "  7",
                                            .reason = "TIRES"}) +
                                in_shop_record({.station_id = "EAST",
                                                .vehicle_number = "3333333",
                                                .date_in_shop = "01/20",
                                                .days_in_shop = "  2",
                                                .reason = "GLASS"}));
        load_files();
        update_days_in_shop(log.in_shop_lines, f.clock, 0);
        show_panes();
    }

    void tab(int times = 1) {
        for (int i = 0; i < times; ++i)
            f.term.key(tui::KEY_TAB);
    }
};

const char V1_TEXT[] =
    "NORTH     SMITH 1234567 SM 7654321 1234 01/20 01/19 0930   4 BRAKES          ";
const char WEST_TEXT[] =
    "WEST      JONES 200                           01/15        8 TIRES           ";

TEST_F(ShopDayTest, ADayFromFirstVehicleToCloseout) {
    start_the_day();
    ASSERT_EQ(line_on_row(6), WEST_TEXT);

    // A vehicle with every field, lower-case letters, a date with a dash and a short time.
    f.term.type("north");
    tab();
    f.term.type("smith");
    tab();
    f.term.type("1234567");
    tab();
    f.term.type("sm");
    tab();
    f.term.type("7654321");
    tab();
    f.term.type("1234");
    tab();
    f.term.type("1-20");
    tab();
    f.term.type("1-19");
    tab();
    f.term.type("930");
    tab(2);  // the day count was filled in from the date in shop
    f.term.type("brakes");
    f.term.key(tui::KEY_ENTER);
    f.term.type("y");
    add_veh(screens);
    // By days in shop it goes between the two others, and it is selected.
    EXPECT_EQ(line_on_row(6), WEST_TEXT);
    EXPECT_EQ(line_on_row(7), V1_TEXT);
    EXPECT_EQ(f.attr(7, 1), SELECTED_LINE);
    EXPECT_EQ(f.attr(6, 1), PLAIN_LINE);
    EXPECT_EQ(tui::list_count(upper), 3);
    EXPECT_FALSE(log.data_saved);

    // A form left at once: blank, dropped without a question; the selection shows again.
    f.term.key(tui::KEY_ESC);
    add_veh(screens);
    EXPECT_EQ(log.in_shop_lines.count, 3);
    EXPECT_EQ(f.attr(7, 1), SELECTED_LINE);

    // Answered No, then Yes to "Reenter?": the form comes back with what was typed.
    f.term.type("south");
    tab();
    f.term.type("doe");
    tab(6);
    f.term.type("1-21");
    f.term.key(tui::KEY_ENTER);
    f.term.type("n");
    f.term.type("y");
    f.term.key(tui::KEY_SHIFT_TAB);
    f.term.type("oil");
    f.term.key(tui::KEY_ENTER);
    f.term.type("y");
    add_veh(screens);
    ASSERT_EQ(log.in_shop_lines.count, 4);
    EXPECT_EQ(line_on_row(9),
              "SOUTH     DOE                                 01/21        2 OIL             ");
    EXPECT_EQ(f.attr(9, 1), SELECTED_LINE);

    // The new vehicle leaves at 2500, which is stored as 2400.
    tui::list_update(f.ui, upper, tui::ListOp::up);
    tui::list_update(f.ui, upper, tui::ListOp::up);
    ASSERT_EQ(line_on_row(7), V1_TEXT);
    f.term.type("2500");
    f.term.key(tui::KEY_ENTER);
    complete_line(screens);
    EXPECT_EQ(std::string(slot_text(log.completed_lines[0].completion_time)), "2400");
    EXPECT_EQ(line_on_row(LOWER_TOP), V1_TEXT);
    EXPECT_EQ(f.attr(LOWER_TOP, 1), SELECTED_LINE);
    EXPECT_EQ(line_on_row(7).substr(0, 10), "EAST      ");  // the next line moved up

    // EAST leaves with its time erased: a single blank.
    f.term.key(tui::KEY_DELETE, platform::SHIFT_LEFT);
    f.term.key(tui::KEY_ENTER);
    complete_line(screens);
    ASSERT_EQ(log.completed_lines.count, 2);
    EXPECT_EQ(std::string(slot_text(log.completed_lines[1].completion_time)), " ");

    // SOUTH completed at the offered time, then the deletion is undone.
    f.term.key(tui::KEY_ENTER);
    complete_line(screens);
    ASSERT_EQ(log.completed_lines.count, 3);
    EXPECT_EQ(std::string(slot_text(log.completed_lines[2].completion_time)), "1276");
    f.term.type("y");
    restore_line(screens);
    ASSERT_EQ(log.in_shop_lines.count, 2);
    EXPECT_EQ(log.completed_lines.count, 2);
    const char zeros[5] = {};
    EXPECT_EQ(std::memcmp(log.in_shop_lines[1].completion_time, zeros, 5), 0);
    EXPECT_EQ(line_on_row(7).substr(0, 10), "SOUTH     ");
    EXPECT_EQ(f.attr(7, 1), SELECTED_LINE);

    // Sorted by station, the way command 400 does it: the menu below the Order title.
    f.term.type("s");
    ASSERT_EQ(sort_list(screens, tui::TextPosition{4, 44}, upper), 1);
    tui::list_update(f.ui, upper, tui::ListOp::redraw);
    EXPECT_EQ(line_on_row(6).substr(0, 10), "SOUTH     ");
    EXPECT_EQ(line_on_row(7), WEST_TEXT);

    // Adjust Days: a day on, a day back, and once more on, undone by Recalculate.
    f.term.type("+");
    EXPECT_TRUE(adjust_days(screens));
    EXPECT_EQ(log.day_offset, 1);
    EXPECT_EQ(std::string(slot_text(log.in_shop_lines[1].days_in_shop)), "  9");
    f.term.type("-");
    EXPECT_TRUE(adjust_days(screens));
    f.term.type("a");
    EXPECT_TRUE(adjust_days(screens));
    f.term.type("r");
    EXPECT_TRUE(adjust_days(screens));
    EXPECT_EQ(log.day_offset, 0);
    EXPECT_EQ(std::string(slot_text(log.in_shop_lines[1].days_in_shop)), "  8");

    // Closeout: All at the first Employee question, then OK.
    f.term.type("a");
    f.term.key(tui::KEY_ENTER);
    EXPECT_TRUE(daily_closeout(screens));

    EXPECT_EQ(f.tone_frequencies(), std::vector<unsigned>{});
    EXPECT_TRUE(log.data_saved);
    EXPECT_EQ(log.day_offset, 1);
    EXPECT_EQ(tui::list_count(lower), 0);
    EXPECT_EQ(dir.get("DSLGDEL.DAT"), std::string("Completed on 01/22/96:\r\n") + V1_TEXT +
                                          " 2400\r\n" +
                                          "EAST      "
                                          "      "
                                          "3333333 "
                                          "   "
                                          "        "
                                          "     "
                                          "      "
                                          "01/20 "
                                          "     "
                                          "  3 "
                                          "GLASS           " +
                                          " 000 \r\n");
    EXPECT_EQ(dir.get("DSLG.DAT"), in_shop_record({.station_id = "SOUTH",
                                                   .date_in_shop = "01/21",
                                                   .days_in_shop = "  3",
                                                   .reason = "OIL"}) +
                                       in_shop_record({.station_id = "WEST",
                                                       .vehicle_number = "200",
                                                       .date_in_shop = "01/15",
                                                       .days_in_shop = "  9",
                                                       .reason = "TIRES"}));
    EXPECT_TRUE(dir.has("DSLGDV.DAT"));
    EXPECT_EQ(dir.get("DSLGDV.DAT"), "");
}

}  // namespace
}  // namespace shoplog::screen_testing
