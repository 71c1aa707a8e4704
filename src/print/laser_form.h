#pragma once
// The KV DSLG form for an HP LaserJet: each page is its template file (the ruled form in
// PCL, copied unchanged) with the program's text placed over it by absolute cursor
// positions in 1/300 inch. Page 1 carries the header texts, the totals and 14 lines; each
// continuation page the form date, 28 lines and its page number.

#include "platform/files.h"
#include "print/form_output.h"

namespace print {

inline constexpr char LASER_PAGE1_TEMPLATE[] = "HPLJPG1.FRM";
inline constexpr char LASER_CONTINUATION_TEMPLATE[] = "HPLJPG2.FRM";

inline constexpr int LASER_PAGE1_ROWS = 14;
inline constexpr int LASER_CONTINUATION_ROWS = 28;

// Row positions (Y in 1/300 inch) of the lines.
inline constexpr int LASER_PAGE1_ROW_Y[LASER_PAGE1_ROWS] = {
    1000, 1075, 1150, 1225, 1300, 1373, 1450, 1525, 1600, 1675, 1750, 1825, 1900, 1975};
inline constexpr int LASER_CONTINUATION_ROW_Y[LASER_CONTINUATION_ROWS] = {
    427,  500,  572,  641,  712,  786,  855,  927,  997,  1068, 1138, 1210, 1281, 1353,
    1422, 1494, 1566, 1637, 1707, 1779, 1850, 1917, 1990, 2061, 2132, 2204, 2274, 2345};
inline constexpr int LASER_PAGE1_ROW_X = 60;
inline constexpr int LASER_CONTINUATION_ROW_X = 54;

// X positions of the 13 fields of a line (the first is the row's own X).
inline constexpr int LASER_PAGE1_FIELD_X[13] = {60,   350,  565,  810,  930,  1190, 1350,
                                                1545, 1720, 1856, 2016, 2455, 2600};
inline constexpr int LASER_CONTINUATION_FIELD_X[13] = {54,   350,  545,  810,  910,  1143, 1296,
                                                       1500, 1674, 1820, 2000, 2468, 2600};

// Header and totals positions.
inline constexpr int LASER_CITY_X = 60, LASER_CITY_Y = 312;
inline constexpr int LASER_LOCATION_X = 1300, LASER_LOCATION_Y = 312;
inline constexpr int LASER_PAGE1_DATE_X = 2735, LASER_PAGE1_DATE_Y = 310;
inline constexpr int LASER_TOUR_X = 130, LASER_TOUR_END_X = 400;
inline constexpr int LASER_TOUR_Y[3] = {500, 570, 640};
inline constexpr int LASER_SERVICE_X = 620, LASER_SERVICE_ALL_Y = 710;
inline constexpr int LASER_CONTINUATION_DATE_X = 2600, LASER_CONTINUATION_DATE_Y = 150;
inline constexpr int LASER_PAGE_NUMBER_X = 2590, LASER_PAGE_NUMBER_Y = 2410;

// The stream of a whole form, formatted in memory: pages 1 or more, 0 when the template
// files are missing (the message is shown) or cannot be opened. Templates are read from
// `templates`' directory.
FormResult format_laser_form(const platform::Files& templates, const FormInput& input,
                             FormReporter& reporter);

// format_laser_form, then the stream into the spool; pages -1 when that write failed.
FormResult write_laser_form(platform::OutputFile& spool, const platform::Files& templates,
                            const FormInput& input, FormReporter& reporter);

}  // namespace print
