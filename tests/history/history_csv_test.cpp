// The CSV of generated histories, written the way the closeout writes them, compared field
// by field with the lines that went in.

#include "history/csv_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "history_fixture.h"
#include "platform/cp437.h"
#include "shoplog/closeout.h"
#include "shoplog/vehicle_line.h"

namespace history {
namespace {

using history_test::csv_of;
using history_test::parse_csv;

std::string utf8(std::string_view cp437_text) {
    std::string out;
    for (char c : cp437_text)
        platform::cp437::append_utf8(out, static_cast<std::uint8_t>(c));
    return out;
}

// What a text field of the CSV must hold for a slot's text: cut to its column width, the
// blanks after it dropped, in UTF-8, an apostrophe before what looks like a formula.
std::string expected_text(std::string_view slot, std::size_t width) {
    std::string_view text = slot.substr(0, width);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string out = utf8(text);
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        out.insert(0, "'");
    return out;
}

std::string iso(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

struct GeneratedDay {
    int year, month, day;  // full year
    shoplog::LineList lines;
};

// Closeouts from 12/20/1999 over the century turn and the leap day of 2000, 1 to 20 lines a
// day, fields drawn from texts that include commas, quotes, formula signs and DOS letters.
std::vector<GeneratedDay> generate(std::mt19937& random) {
    const char* stations[] = {"STA101", "NORTH,YD", "\x82TAGE", "=1+2", "\"Q\"", "9CHARSLNG"};
    const char* reasons[] = {"BRAKES",     "TIRES, FRONT", "SAID \"NOISE\"", "-LEAK",
                             "\xB3 GLASS", "OIL CHANGE",   "@HOME",          "ABCDEFGHIJKLMNOP"};
    const char* codes[] = {"PM", "RP", "", "A,"};
    const char* times[] = {"1350", " ", "", "0000", "2398"};
    std::vector<GeneratedDay> days;
    int year = 1999, month = 12, day = 20;
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int d = 0; d < 80; ++d) {
        GeneratedDay g{year, month, day, {}};
        const int n = 1 + pick(20);
        for (int i = 0; i < n; ++i) {
            auto line = std::make_unique<shoplog::VehicleLine>();
            shoplog::set_slot(line->station_id, stations[pick(6)]);
            shoplog::set_slot(line->employee, pick(2) ? "JQT" : "");
            shoplog::set_slot(line->vehicle_number, std::to_string(2000000 + 37 * pick(300)));
            shoplog::set_slot(line->service_code, codes[pick(4)]);
            if (pick(3) == 0) shoplog::set_slot(line->spare_vehicle, "3000123");
            shoplog::set_slot(line->work_order_number, std::to_string(1000 + pick(9000)));
            char date[24];  // room for any int
            std::snprintf(date, sizeof date, "%02d/%02d", 1 + pick(12), 1 + pick(29));
            shoplog::set_slot(line->date_in_shop, date);
            if (pick(4) != 0) shoplog::set_slot(line->work_order_date, pick(2) ? date : "13/40");
            shoplog::set_slot(line->time_in_shop, "0850");
            shoplog::set_slot(line->days_in_shop, pick(5) ? "  4" : "");
            shoplog::set_slot(line->reason, reasons[pick(8)]);
            shoplog::set_slot(line->completion_time, times[pick(5)]);
            g.lines.lines[static_cast<std::size_t>(i)] = std::move(line);
        }
        g.lines.count = n;
        days.push_back(std::move(g));
        const int length = month == 2 ? (year % 4 == 0 ? 29 : 28)
                           : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                     : 31;
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return days;
}

// The ISO date a generated "MM/DD" must become, or the text itself when it is no date.
std::string expected_date(std::string_view text, const GeneratedDay& closeout) {
    if (text.size() != 5) return std::string(text);
    const int month = std::atoi(std::string(text.substr(0, 2)).c_str());
    const int day = std::atoi(std::string(text.substr(3, 2)).c_str());
    if (month < 1 || month > 12) return std::string(text);
    const bool before = month > closeout.month || (month == closeout.month && day > closeout.day);
    const int year = before ? closeout.year - 1 : closeout.year;
    const int lengths[] = {31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day < 1 || day > lengths[month - 1]) return std::string(text);
    return iso(year, month, day);
}

TEST(HistoryCsv, EveryFieldOfAGeneratedHistoryComesBack) {
    std::mt19937 random(19);
    const std::vector<GeneratedDay> days = generate(random);
    std::string file;
    for (const GeneratedDay& g : days) {
        char form_date[40];
        std::snprintf(form_date, sizeof form_date, "%02d/%02d/%02d", g.month, g.day, g.year % 100);
        file += shoplog::history_block(g.lines, form_date);
    }
    const auto run = csv_of(file);
    EXPECT_TRUE(run.damage.empty());
    const auto rows = parse_csv(run.csv);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), 13u);
    EXPECT_EQ(rows[0][0], "Closeout date");

    std::size_t r = 1;
    for (const GeneratedDay& g : days) {
        for (int i = 0; i < g.lines.count; ++i, ++r) {
            ASSERT_LT(r, rows.size());
            const auto& row = rows[r];
            const shoplog::VehicleLine& line = g.lines[i];
            ASSERT_EQ(row.size(), 13u) << "row " << r;
            EXPECT_EQ(row[0], iso(g.year, g.month, g.day));
            EXPECT_EQ(row[1], expected_text(shoplog::slot_text(line.station_id), 9));
            EXPECT_EQ(row[2], expected_text(shoplog::slot_text(line.employee), 5));
            EXPECT_EQ(row[3], expected_text(shoplog::slot_text(line.vehicle_number), 7));
            EXPECT_EQ(row[4], expected_text(shoplog::slot_text(line.service_code), 2));
            EXPECT_EQ(row[5], expected_text(shoplog::slot_text(line.spare_vehicle), 7));
            EXPECT_EQ(row[6], expected_text(shoplog::slot_text(line.work_order_number), 4));
            EXPECT_EQ(row[7], expected_date(shoplog::slot_text(line.work_order_date), g));
            EXPECT_EQ(row[8], expected_date(shoplog::slot_text(line.date_in_shop), g));
            EXPECT_EQ(row[9], "0850");
            EXPECT_EQ(row[10], shoplog::slot_text(line.days_in_shop).empty() ? "" : "4");
            EXPECT_EQ(row[11], expected_text(shoplog::slot_text(line.reason), 16));
            const std::string_view time = shoplog::slot_text(line.completion_time);
            EXPECT_EQ(row[12], time == " " ? "" : time.empty() ? "0000" : std::string(time));
        }
    }
    EXPECT_EQ(r, rows.size());
    EXPECT_EQ(run.result.records, rows.size() - 1);
}

// The file is read in blocks, each block's lines by one of several threads; the rows come
// out in file order whatever the blocks and threads, with the damage in order too.
TEST(HistoryCsv, TheRowsComeInFileOrderWhateverTheThreads) {
    std::mt19937 random(7);
    std::string file;
    int day = 1;
    for (const GeneratedDay& g : generate(random)) {
        char form_date[40];
        std::snprintf(form_date, sizeof form_date, "%02d/%02d/%02d", g.month, g.day, g.year % 100);
        file += shoplog::history_block(g.lines, form_date);
        if (++day % 9 == 0) file += "torn line\r\n";
    }
    const auto alone = csv_of(file, {}, {.block_bytes = 1 << 20, .workers = 1});
    ASSERT_FALSE(alone.damage.empty());
    for (const RunTuning tuning :
         {RunTuning{.block_bytes = 1, .workers = 4}, RunTuning{.block_bytes = 97, .workers = 3},
          RunTuning{.block_bytes = 4096, .workers = 2}}) {
        const auto shared = csv_of(file, {}, tuning);
        EXPECT_EQ(shared.csv, alone.csv) << tuning.block_bytes;
        EXPECT_EQ(shared.damage, alone.damage) << tuning.block_bytes;
        EXPECT_EQ(shared.result.records, alone.result.records);
    }
}

// A block may end anywhere: inside a header, inside a record, between a record and the next
// header, inside a long line. The records of a block before its first header take the
// closeout of the blocks before it; before any header at all they are damage.
TEST(HistoryCsv, BlocksMayEndAnywhereInTheLines) {
    const std::string record = shoplog::history_record_line(shoplog::VehicleLine{});
    const std::string file = record + "\r\n" + record + "\n" +  // before any header
                             "Completed on 12/30/99:\r\n" + record + "\r\n" + record +
                             "\r\ntorn\r\nCompleted on 12/31/99:\r\n" + record + "\r\n" +
                             std::string(1500, 'x') + "Completed on 01/01/00:\r\n" + record +
                             "\r\n" + record.substr(0, 30) + std::string(3, '\0') + record +
                             "\r\nCompleted on 01/02/00:\r\n" + record;  // no final line end
    Options options;
    options.from = Date{1999, 12, 31};

    // What the reader makes of the file in one piece, made into rows one by one.
    const auto whole = history_test::read_in_pieces(file);
    std::string expected(CSV_HEADER);
    std::uint64_t in_range = 0;
    CsvRowWriter writer;
    for (const auto& r : whole.records) {
        if (!options.in_range(r.closeout)) continue;
        ++in_range;
        char row[MAX_CSV_ROW];
        expected.append(row, writer.write(row, HistoryRecord{r.closeout, r.line, r.text}));
    }
    ASSERT_EQ(in_range, 4u);
    ASSERT_EQ(whole.damage.size(), 5u);

    for (std::size_t block = 1; block <= file.size(); ++block) {
        for (unsigned workers : {1u, 3u}) {
            const auto run = csv_of(file, options, {.block_bytes = block, .workers = workers});
            ASSERT_EQ(run.csv, expected) << block << " " << workers;
            ASSERT_EQ(run.damage, whole.damage) << block << " " << workers;
            EXPECT_EQ(run.result.records, in_range);
            EXPECT_EQ(run.result.damaged, whole.damage.size());
        }
    }
}

TEST(HistoryCsv, OnlyTheCloseoutsBetweenFromAndToAreWritten) {
    std::string file;
    for (const char* date : {"12/30/99", "12/31/99", "01/01/00", "01/02/00"})
        file += std::string("Completed on ") + date + ":\r\n" +
                shoplog::history_record_line(shoplog::VehicleLine{}) + "\r\n";
    Options options;
    options.from = Date{1999, 12, 31};
    options.to = Date{2000, 1, 1};
    const auto rows = parse_csv(csv_of(file, options).csv);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "1999-12-31");
    EXPECT_EQ(rows[2][0], "2000-01-01");
}

}  // namespace
}  // namespace history
