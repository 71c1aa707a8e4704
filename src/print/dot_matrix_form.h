#pragma once
// The KV DSLG form for an Epson LQ (24 pins, ESC/P): the ruled form is a bit-image picture
// expanded band by band from the template files, shifted by the configured margins, and the
// program's text goes in between the bands at fixed vertical positions (slots). The paper
// moves only by the templates' own feeds, split where a text has to go, so the text lands on
// the ruled rows. At most six pages.

#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "print/dot_matrix_template.h"
#include "print/form_output.h"

namespace print {

inline constexpr char DOT_MATRIX_PAGE1_TEMPLATE[] = "EPLQPG1.FRM";
inline constexpr char DOT_MATRIX_CONTINUATION_TEMPLATE[] = "EPLQPG2.FRM";
inline constexpr int DOT_MATRIX_MAX_PAGES = 6;
// Records of a page beyond this many are not used.
inline constexpr int DOT_MATRIX_RECORDS_PER_PAGE = 60;
inline constexpr int SLOT_LIST_END = 9999;

// A slot: a vertical position in 1/180 inch from the top of the template, and either a text
// (index into the page's texts) or the next vehicle line.
struct DotMatrixSlot {
    int position;
    int text = -1;  // -1: the next vehicle line goes here
};

// Page 1: header line, tour rows 1 to 3, totals row 0, then 14 lines.
inline constexpr DotMatrixSlot DOT_MATRIX_PAGE1_SLOTS[] = {
    {126, 0}, {240, 1}, {284, 2}, {324, 3}, {362, 4}, {538},          {584},
    {628},    {674},    {720},    {763},    {806},    {852},          {897},
    {944},    {988},    {1032},   {1077},   {1123},   {SLOT_LIST_END}};
// Continuation pages: the date line, then 28 lines.
inline constexpr DotMatrixSlot DOT_MATRIX_CONTINUATION_SLOTS[] = {
    {28, 0}, {196},  {238},  {280},  {325},  {368},  {410},  {453},  {495},  {540},
    {582},   {625},  {665},  {710},  {754},  {797},  {840},  {883},  {924},  {968},
    {1011},  {1055}, {1098}, {1141}, {1184}, {1229}, {1272}, {1314}, {1356}, {SLOT_LIST_END}};

// Column positions (1/60 inch, before the left offset) of the 13 fields of a line.
inline constexpr int DOT_MATRIX_PAGE1_COLUMNS[13] = {3,   65,  106, 157, 178, 233, 268,
                                                     306, 342, 369, 402, 492, 518};
inline constexpr int DOT_MATRIX_CONTINUATION_COLUMNS[13] = {2,   63,  103, 156, 176, 223, 253,
                                                            296, 332, 362, 398, 493, 520};
// Field widths; negative: left-aligned.
inline constexpr int DOT_MATRIX_FIELD_WIDTHS[13] = {-9, -5, -7, -2, -7, -4, -5,
                                                    -5, -4, -5, -4, 3,  -16};
// The lines of the form printed with the page-1 columns.
inline constexpr int DOT_MATRIX_PAGE1_LINES = 14;

// Offsets from the margins (1/100 inch, taken as 0 to 100): top in 1/180 inch, left in
// 1/60 inch.
int dot_matrix_top_offset(const config::ConfigRecord& config);
int dot_matrix_left_offset(const config::ConfigRecord& config);

// The texts of page 1's text slots: header line, tour rows 1 to 3, totals row 0.
std::vector<std::string> dot_matrix_page1_texts(const FormInput& input);
// The continuation page's date line.
std::string dot_matrix_date_line(std::string_view form_date);

// One vehicle line; page1_columns chooses the column set.
void write_dot_matrix_line(std::string& stream, const shoplog::VehicleLine& line,
                           bool page1_columns, int left_offset, std::string_view form_date);

// What a page merge consumes and writes: the vehicle lines and where the next one is.
struct LineFeed {
    std::span<const shoplog::VehicleLine* const> lines;
    std::size_t next = 0;
    std::string_view form_date;
    int left_offset = 0;
};

// The feed c, the carriage return, letter quality and the left offset of one slot, then its
// text or the next vehicle line (nothing when none remain).
void write_slot(std::string& stream, const DotMatrixSlot& slot, int feed,
                std::span<const std::string> texts, LineFeed& lines);

// One page: the template's records with the slots served between them. False when a record
// breaks the template format (the stream then holds a partial page).
bool merge_template_page(std::string& stream, TemplateReader& reader,
                         std::span<const DotMatrixSlot> slots, std::span<const std::string> texts,
                         int top_offset, LineFeed& lines, FormReporter& reporter);

// Test hook: says whether a buffer (EXIT_WORK_BUFFER or EXIT_READER_BUFFER) cannot be had.
using BufferFailure = bool (*)(int which);

// The whole form in memory: pages 1 to 6; 0 when the templates are missing (message shown),
// cannot be opened, or break the format (message shown; no stream); exit_status set when a
// buffer cannot be had.
FormResult format_dot_matrix_form(const platform::Files& templates, const FormInput& input,
                                  FormReporter& reporter, BufferFailure buffer_fails = nullptr);

// format_dot_matrix_form, then the stream into the spool; pages -1 when that write failed.
FormResult write_dot_matrix_form(platform::OutputFile& spool, const platform::Files& templates,
                                 const FormInput& input, FormReporter& reporter,
                                 BufferFailure buffer_fails = nullptr);

}  // namespace print
