#pragma once
// What a form writer is given in its tests: a scratch directory for the templates, a
// configuration, the tour counts and the lines, kept alive for the FormInput that points at
// them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/form_output.h"
#include "print_fixture.h"
#include "shoplog/line_fixture.h"
#include "support/scratch_directory.h"

namespace print::testing {

class FormFixture : public ::testing::Test {
  protected:
    // `station_suffix` ends the station texts of numbered_lines.
    FormFixture(const config::ConfigRecord& form_config, std::string_view station_suffix)
        : config(form_config), suffix_(station_suffix) {}

    // The input for these lines, which stay alive until the next call.
    FormInput input(const std::vector<shoplog::testing::LineFields>& fields,
                    const ServiceTotals* totals) {
        lines.clear();
        for (const shoplog::testing::LineFields& f : fields)
            lines.push_back(shoplog::testing::make_line(f));
        pointers.clear();
        for (const auto& l : lines)
            pointers.push_back(l.get());
        return FormInput{&config, "03/14/24", tours, totals, pointers};
    }

    // Lines whose station texts are "L1", "L2" ... with the suffix; they stay valid until
    // the next call.
    std::vector<shoplog::testing::LineFields> numbered_lines(int n) {
        names_.clear();
        for (int i = 1; i <= n; ++i)
            names_.push_back("L" + std::to_string(i) + suffix_);
        std::vector<shoplog::testing::LineFields> fields;
        for (const std::string& name : names_)
            fields.push_back({.station_id = name});
        return fields;
    }

    testing_support::ScratchDirectory dir;
    platform::Files files{dir.path()};
    config::ConfigRecord config;
    TourCounts tours{{4, 5, 5, 5, 5, 6}};
    RecordingReporter reporter;
    std::vector<std::unique_ptr<shoplog::VehicleLine>> lines;
    std::vector<const shoplog::VehicleLine*> pointers;

  private:
    std::string suffix_;
    std::vector<std::string> names_;
};

}  // namespace print::testing
