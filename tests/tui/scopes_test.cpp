// The scopes that hold paired toolkit state: whatever way a block is left by a return, the
// state it changed comes back; an exception leaves everything as it was at the fault.

#include "tui/scopes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/screen_fixture.h"
#include "tui/tui.h"

namespace {

using testing_support::ScreenFixture;

constexpr const char* const FIRST_HELP[] = {"first", nullptr};
constexpr const char* const SECOND_HELP[] = {"second", nullptr};

// What a scope changes and where it stands before, inside and after it.
struct Observed {
    tui::TextState text;
    tui::HelpText help = nullptr;
    bool hook_installed = false;
    bool pointer_shown = false;
    std::size_t regions = 0;
    std::vector<platform::Cell> cells;
    friend bool operator==(const Observed&, const Observed&) = default;
};

Observed observe(ScreenFixture& f) {
    return {tui::save_text_state(f.ui),
            f.ui.events.help_context,
            static_cast<bool>(f.ui.field_editor.field_key_hook),
            f.ui.events.mouse.show_requested,
            tui::saved_region_depth(f.ui),
            f.cells()};
}

struct ScopeCase {
    const char* name;
    // Opens the scope and changes what it holds, then returns from the middle of the block.
    std::function<void(ScreenFixture&)> run;
};

const ScopeCase SCOPE_CASES[] = {
    {.name = "text state",
     .run =
         [](ScreenFixture& f) {
             const tui::TextStateScope saved(f.ui);
             tui::set_text_window(f.ui, 3, 4, 9, 30);
             tui::set_text_colour(f.ui, 14);
             tui::set_background_colour(f.ui, 2);
             tui::set_text_position(f.ui, 2, 5);
         }},
    {.name = "pointer hidden",
     .run =
         [](ScreenFixture& f) {
             const tui::PointerHidden hidden(f.ui);
             ASSERT_FALSE(f.ui.events.mouse.show_requested);
         }},
    {.name = "help context",
     .run =
         [](ScreenFixture& f) {
             const tui::HelpContextScope help(f.ui, SECOND_HELP);
             ASSERT_EQ(f.ui.events.help_context, SECOND_HELP);
         }},
    {.name = "help kept while it is changed",
     .run =
         [](ScreenFixture& f) {
             const tui::HelpContextScope help(f.ui);
             f.ui.events.help_context = SECOND_HELP;
         }},
    {.name = "field key hook",
     .run =
         [](ScreenFixture& f) {
             const tui::FieldKeyHookScope hook(
                 f.ui, [](tui::Tui&, tui::Event&, char*, int, int) { return 1; });
             ASSERT_TRUE(f.ui.field_editor.field_key_hook);
         }},
    {.name = "saved region",
     .run =
         [](ScreenFixture& f) {
             const tui::TextStateScope text(f.ui);  // the region scope keeps cells only
             const tui::SavedRegionScope saved(f.ui, tui::Rect{2, 2, 8, 40});
             tui::set_text_window(f.ui, 2, 2, 8, 40);
             tui::clear_window(f.ui);
             tui::write_text(f.ui, "over the saved cells");
         }},
    {.name = "box",
     .run =
         [](ScreenFixture& f) {
             const tui::TextStateScope text(f.ui);  // the box leaves the window set to it
             const tui::BoxScope box(f.ui, tui::Rect{5, 10, 12, 50});
             tui::write_text(f.ui, "inside the box");
             ASSERT_EQ(tui::saved_region_depth(f.ui), 1u);
         }},
};

TEST(Scopes, WhatAScopeChangedComesBackWhenItsBlockReturns) {
    for (const ScopeCase& c : SCOPE_CASES) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        f.ui.events.help_context = FIRST_HELP;
        tui::set_text_window(f.ui, 1, 1, 25, 80);
        tui::write_text(f.ui, "the screen before the scope");
        const Observed before = observe(f);
        c.run(f);
        EXPECT_EQ(observe(f), before);
    }
}

TEST(Scopes, AnExceptionLeavesTheStateAsItWasAtTheFault) {
    ScreenFixture f;
    f.ui.events.help_context = FIRST_HELP;
    const Observed before = observe(f);
    std::optional<Observed> at_fault;
    auto faulty = [&] {
        const tui::TextStateScope text(f.ui);
        const tui::PointerHidden hidden(f.ui);
        const tui::HelpContextScope help(f.ui, SECOND_HELP);
        const tui::FieldKeyHookScope hook(
            f.ui, [](tui::Tui&, tui::Event&, char*, int, int) { return 1; });
        const tui::BoxScope box(f.ui, tui::Rect{5, 10, 12, 50});
        tui::write_text(f.ui, "shown at the fault");
        at_fault = observe(f);
        throw std::runtime_error("fault");
    };
    EXPECT_THROW(faulty(), std::runtime_error);
    ASSERT_TRUE(at_fault);
    EXPECT_NE(*at_fault, before);
    EXPECT_EQ(observe(f), *at_fault);
}

TEST(Scopes, NestedHooksComeBackInTurn) {
    ScreenFixture f;
    std::string seen;
    auto hook_writing = [&seen](char mark) {
        return [&seen, mark](tui::Tui&, tui::Event&, char*, int, int) {
            seen += mark;
            return 1;
        };
    };
    tui::Event ev;
    const tui::FieldKeyHookScope outer(f.ui, hook_writing('o'));
    {
        const tui::FieldKeyHookScope inner(f.ui, hook_writing('i'));
        EXPECT_EQ(inner.earlier()(f.ui, ev, nullptr, 0, 0), 1);  // the outer hook, to pass on to
        f.ui.field_editor.field_key_hook(f.ui, ev, nullptr, 0, 0);
        {
            const tui::FieldKeyHookScope none(f.ui, nullptr);
            EXPECT_FALSE(f.ui.field_editor.field_key_hook);
        }
        f.ui.field_editor.field_key_hook(f.ui, ev, nullptr, 0, 0);
    }
    f.ui.field_editor.field_key_hook(f.ui, ev, nullptr, 0, 0);
    EXPECT_EQ(seen, "oiio");
}

// A push refused for want of memory leaves an empty entry; its scope takes it off again, so
// the stack is as deep as before and the region saved earlier is still there to restore.
TEST(Scopes, ARegionThatCouldNotBeSavedLeavesTheStackPaired) {
    ScreenFixture f;
    const auto before = f.cells();
    {
        const tui::BoxScope first(f.ui, tui::Rect{2, 2, 6, 20});
        f.ui.screen.region_cell_limit = f.ui.screen.saved_regions.back().cells.size() + 10;
        {
            const tui::SavedRegionScope refused(f.ui, tui::Rect{10, 10, 20, 70});
            EXPECT_EQ(f.tone_frequencies(), std::vector<unsigned>{880});
            EXPECT_EQ(tui::saved_region_depth(f.ui), 2u);
        }
        EXPECT_EQ(tui::saved_region_depth(f.ui), 1u);
    }
    EXPECT_EQ(tui::saved_region_depth(f.ui), 0u);
    EXPECT_EQ(f.cells(), before);
}

}  // namespace
