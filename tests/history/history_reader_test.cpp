// The reader over histories as real shops have them: repeated headers, torn and damaged
// lines, NUL bytes, lines without CR or without a final line end.

#include "history/history_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"
#include "shoplog/closeout.h"
#include "support/line_fields.h"

namespace history {
namespace {

using history_test::Damage;
using history_test::read_in_pieces;

// A complete record line without its line end. The vehicle number tells the lines of a test apart,
// and the completion time can be varied because blank and empty times are written differently.
std::string record_line(std::string_view vehicle, std::string_view completion = "1350") {
    return shoplog::history_record_line(
        testing_support::line_record({.station_id = "STA101",
                                      .employee = "JQT",
                                      .vehicle_number = vehicle,
                                      .service_code = "PM",
                                      .work_order_number = "4711",
                                      .work_order_date = "03/01",
                                      .date_in_shop = "03/02",
                                      .time_in_shop = "0850",
                                      .days_in_shop = "  6",
                                      .reason = "BRAKES",
                                      .completion_time = completion}));
}

// Each is 82 characters long, and the tests cut, join or overwrite them to make damaged lines.
const std::string A = record_line("2000370");
const std::string B = record_line("2000407");
const std::string C = record_line("2000444");

TEST(HistoryReader, RecordsTakeTheDateOfTheHeaderBeforeThem) {
    const std::string file = "Completed on 03/07/96:\r\n" + A + "\r\n" + B +
                             "\r\n"
                             "Completed on 03/07/96:\r\n" +  // closed out twice that day
                             C +
                             "\r\nCompleted on 03/08/96:\r\n" + A + "\r\n";
    const auto sink = read_in_pieces(file);
    ASSERT_EQ(sink.records.size(), 4u);
    EXPECT_TRUE(sink.damage.empty());
    EXPECT_EQ(sink.records[0].closeout, (Date{1996, 3, 7}));
    EXPECT_EQ(sink.records[2].closeout, (Date{1996, 3, 7}));
    // Headers count as lines too: header 1, A 2, B 3, the repeated header 4, C 5.
    EXPECT_EQ(sink.records[2].line, 5u);
    EXPECT_EQ(sink.records[3].closeout, (Date{1996, 3, 8}));
    EXPECT_EQ(sink.records[1].text, B);
}

TEST(HistoryReader, TheResultDoesNotDependOnHowTheBytesCome) {
    // Puts the hard places in one file: a header at the end of an overlong line, NULs in front of
    // a record, an LF without CR, an empty line and a torn last line.
    std::string file = "Completed on 12/31/99:\r\n" + A + "\r\n" + std::string(3000, 'x') +
                       "Completed on 01/03/00:\r\n" + B + "\r\n" + std::string(5, '\0') + C +
                       "\n\r\n" + A.substr(0, 40);
    const auto whole = read_in_pieces(file);
    // Pieces of 1 byte split each CR LF. 83 is one less than a record with its line end, so the
    // cuts move through successive lines.
    for (std::size_t piece : {1, 7, 83, 1024}) {
        const auto pieces = read_in_pieces(file, piece);
        // Stops here on a mismatch, because the loop below uses the same index in both lists.
        ASSERT_EQ(pieces.records.size(), whole.records.size()) << piece;
        for (std::size_t i = 0; i < whole.records.size(); ++i) {
            EXPECT_EQ(pieces.records[i].text, whole.records[i].text) << piece;
            EXPECT_EQ(pieces.records[i].line, whole.records[i].line) << piece;
        }
        EXPECT_EQ(pieces.damage, whole.damage) << piece;
    }
    // Equal results could both be wrong, so the result of the single piece is checked as well.
    EXPECT_EQ(whole.records.size(), 3u);
    EXPECT_EQ(whole.records[1].closeout, (Date{2000, 1, 3}));
}

TEST(HistoryReader, DamagedLinesAreReportedWithTheirNumberAndSkipped) {
    const std::string header = "Completed on 03/07/96:\r\n";
    // Each case gives the number of records that must survive and the exact damage, with lines
    // counted from 1. A header found at the end of a torn line still counts: 30 characters of A
    // followed by a header give one damage entry, and B takes the new date. A damaged header gives
    // no date, so the record after it is damage too. In the case with fields out of place the line
    // keeps its 82 characters, but Y stands in the blank column between station and employee. A
    // doubled record gives 2 x 82 = 164 characters.
    struct Case {
        const char* name;
        std::string file;
        std::size_t records;
        std::vector<Damage> damage;
    } cases[] = {
        {"torn line",
         header + A.substr(0, 50) + "\r\n" + B + "\r\n",
         1,
         {{2, "torn line (50 characters)"}}},
        {"a closeout cut off, the next block after it",
         header + A.substr(0, 30) + "Completed on 03/08/96:\r\n" + B + "\r\n",
         1,
         {{2, "torn line before a header (30 characters)"}}},
        {"record before any header",
         A + "\r\n" + header + B + "\r\n",
         1,
         {{1, "a record line before any header"}}},
        {"damaged header",
         "Completed on 13/45/96:\r\n" + A + "\r\n",
         0,
         {{1, "damaged header"}, {2, "a record line before any header"}}},
        {"fields out of place",
         header + "X" + A.substr(1, 8) + "Y" + A.substr(10) + "\r\n",
         0,
         {{2, "fields out of place"}}},
        {"line too long", header + A + A + "\r\n" + B, 1, {{2, "line too long (164 characters)"}}},
        {"a very long line ends in a header",
         header + std::string(100000, '#') + "Completed on 03/09/96:\r\n" + B + "\r\n",
         1,
         {{2, "torn line before a header (100000 characters)"}}},
        {"NULs in front of the next block",
         header + A + "\r\n" + std::string(4096, '\0') + "Completed on 03/08/96:\r\n" + B,
         2,
         {{3, "NUL bytes"}}},
        {"NULs inside a record",
         header + A.substr(0, 20) + '\0' + A.substr(21) + "\r\n",
         0,
         {{2, "NUL bytes, torn line (20 characters)"}}},
        {"a line of NULs only",
         header + std::string(10, '\0') + "\r\n" + A + "\r\n",
         1,
         {{2, "NUL bytes"}}},
        {"torn last line",
         header + A + "\r\n" + B.substr(0, 60),
         1,
         {{3, "torn line (60 characters)"}}},
        {"no final line end, LF only, empty lines", header + "\r\n" + A + "\n\n" + B, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run of 100000 characters and the 4096 NULs spread over many pieces of 512 bytes, so
        // the reader must carry its state from one to the next; the short cases fit into one.
        const auto sink = read_in_pieces(c.file, 512);
        EXPECT_EQ(sink.records.size(), c.records);
        EXPECT_EQ(sink.damage, c.damage);
        // Whatever stood next to a record, such as NULs or a missing CR, must not end up in its
        // text.
        for (const auto& r : sink.records)
            EXPECT_EQ(r.text.size(), RECORD_LINE_WIDTH);
    }
}

TEST(HistoryReader, FieldsAreTheColumnsOfTheLineWithoutTheirPadding) {
    const std::string file = "Completed on 03/07/96:\r\n" + A + "\r\n" + record_line("7", " ") +
                             "\r\n" + record_line("8", "") + "\r\n";
    const auto sink = read_in_pieces(file);
    ASSERT_EQ(sink.records.size(), 3u);
    const HistoryRecord a{sink.records[0].closeout, 2, sink.records[0].text};
    EXPECT_EQ(a.field(Field::station), "STA101");
    EXPECT_EQ(a.field(Field::vehicle), "2000370");
    EXPECT_EQ(a.field(Field::spare_vehicle), "");
    EXPECT_EQ(a.field(Field::date_in_shop), "03/02");
    // The line holds "  6": blanks on the left are dropped as well as those on the right.
    EXPECT_EQ(a.field(Field::days_in_shop), "6");
    EXPECT_EQ(a.field(Field::reason), "BRAKES");
    EXPECT_EQ(a.field(Field::completion_time), "1350");
    // Completed without a time ("000 "), and with an empty one ("0000").
    const HistoryRecord blank{sink.records[1].closeout, 3, sink.records[1].text};
    // Both forms begin with 000, so only the last column tells them apart: a blank there gives an
    // empty field, a 0 leaves the time as written.
    EXPECT_EQ(blank.field(Field::completion_time), "");
    const HistoryRecord empty{sink.records[2].closeout, 4, sink.records[2].text};
    EXPECT_EQ(empty.field(Field::completion_time), "0000");
}

}  // namespace
}  // namespace history
