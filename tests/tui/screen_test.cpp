/*
 * Drives the text layer, boxes, labels, top band, titles, tones and start-up of the toolkit on a
 * headless terminal and reads the resulting cells back. Every test builds its own ScreenFixture,
 * so nothing carries over from one to the next. Positions given to the toolkit count from 1 within
 * the current window, while f.text, f.attr and f.row take screen coordinates, also from 1.
 * Expected attributes hold the foreground in the low four bits, the background above it and
 * blinking in the top bit. Saved regions form a stack, so the box tests must pop as often as they
 * push.
 */
#include "tui/screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "tui/events.h"

namespace {

using testing_support::repeat;
using testing_support::ScreenFixture;
using namespace tui;

// --- text layer --------------------------------------------------------------------------

TEST(TextLayer, OutputIsClippedAtTheRightEdgeOnceWrappingIsOff) {
    ScreenFixture f;
    f.ui.screen.wrap = true;  // as before init_screen
    // Columns 10 to 14 make a window five wide, so seven letters split into five on row 3 and two
    // on row 4.
    set_text_window(f.ui, 3, 10, 4, 14);
    write_text(f.ui, "ABCDEFG");
    EXPECT_EQ(f.text(3, 9, 7), " ABCDE ");
    EXPECT_EQ(f.text(4, 10, 5), "FG   ") << "wrapping is on until switched off";

    wrap_off(f.ui);
    // Window row 2, column 1 is screen row 4, column 10. With wrapping off the digits 6 and 7 are
    // dropped, and row 3 keeping its letters shows that nothing scrolled.
    set_text_position(f.ui, 2, 1);
    write_text(f.ui, "1234567");
    EXPECT_EQ(f.text(4, 9, 7), " 12345 ");
    EXPECT_EQ(f.text(3, 10, 5), "ABCDE");
}

TEST(TextLayer, NewlineOnTheLastRowScrollsTheWindowOnly) {
    ScreenFixture f;
    wrap_off(f.ui);
    write_text(f.ui, "outside");
    set_text_window(f.ui, 2, 1, 3, 10);
    set_background_colour(f.ui, 1);
    // The window has two rows, so the second newline scrolls it once: "one" is lost, "two" moves
    // up and "three" takes the freed row.
    write_text(f.ui, "one\ntwo\nthree");
    EXPECT_EQ(f.text(1, 1, 7), "outside");
    EXPECT_EQ(f.text(2, 1, 5), "two  ");
    EXPECT_EQ(f.text(3, 1, 5), "three");
    // Column 10 lies beyond the five letters of "three", so this cell comes from the scroll
    // itself: background 1, foreground 7.
    EXPECT_EQ(f.attr(3, 10), 0x17) << "the freed line is blank in the current background";
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{2, 6}));
}

TEST(TextLayer, WindowCornersAreSwappedAndPositionsClamped) {
    ScreenFixture f;
    // The corners arrive bottom right first and must be put in order, or the window would have a
    // negative height and width.
    set_text_window(f.ui, 12, 40, 10, 30);
    EXPECT_EQ(get_text_window(f.ui), (Rect{10, 30, 12, 40}));
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{1, 1}));
    // The window is 3 rows by 11 columns, so 9 and 99 are pulled back to 3 and 11. Values below 1
    // become 1.
    set_text_position(f.ui, 9, 99);
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{3, 11}));
    set_text_position(f.ui, -4, 0);
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{1, 1}));
}

TEST(TextLayer, WriteCharsShowsControlBytesAsGlyphs) {
    ScreenFixture f;
    set_text_colour(f.ui, 14 + BLINK);
    set_background_colour(f.ui, 4);
    // Each byte takes one cell, the newline included, whereas write_text would start a new line at
    // it.
    write_chars(f.ui, std::string_view("\x01\n\x1A\x09", 4));
    EXPECT_EQ(f.text(1, 1, 4), "☺◙→○");
    // 0x80 for blinking, 0x40 for background 4 and 0x0E for foreground 14 add up to 0xCE.
    EXPECT_EQ(f.attr(1, 1), 0xCE) << "yellow on red, blinking";
}

TEST(TextLayer, ClearAndScrollFillWithTheBackground) {
    ScreenFixture f;
    wrap_off(f.ui);
    set_text_window(f.ui, 5, 5, 7, 8);
    write_text(f.ui, "aaaa\nbbbb\ncccc");
    // Scrolling down frees the top row and drops the bottom one, so "cccc" is gone for good.
    scroll_window_down(f.ui);
    EXPECT_EQ(f.text(5, 5, 4), "    ");
    EXPECT_EQ(f.text(6, 5, 4), "aaaa");
    EXPECT_EQ(f.text(7, 5, 4), "bbbb");
    set_background_colour(f.ui, 2);
    clear_window(f.ui);
    // Six columns from 4 take in one column on either side of the window's 5 to 8.
    EXPECT_EQ(f.text(6, 4, 6), "      ");
    EXPECT_EQ(f.attr(6, 5), 0x27);
    EXPECT_EQ(f.attr(6, 4), 0x07) << "outside the window";
    EXPECT_EQ(get_text_position(f.ui), (TextPosition{1, 1}));
}

TEST(TextLayer, CursorShapeReachesTheTerminal) {
    ScreenFixture f;
    set_text_window(f.ui, 4, 10, 6, 20);
    set_text_position(f.ui, 2, 3);
    // The call returns the shape in force before it, which lets a caller put that shape back
    // later.
    EXPECT_EQ(set_cursor_shape(f.ui, CURSOR_HIDDEN), CURSOR_UNDERLINE);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::hidden);
    EXPECT_EQ(set_cursor_shape(f.ui, CURSOR_BLOCK), CURSOR_HIDDEN);
    EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::block);
    // The terminal is told the screen position: row 4 + 2 - 1 = 5, column 10 + 3 - 1 = 12.
    EXPECT_EQ(f.term.cursor_row(), 5);
    EXPECT_EQ(f.term.cursor_col(), 12);
}

TEST(TextLayer, TextStateComesBackExactly) {
    ScreenFixture f;
    wrap_off(f.ui);
    set_text_window(f.ui, 13, 27, 13, 54);
    set_text_colour(f.ui, 3);
    set_background_colour(f.ui, 5);
    write_chars(f.ui, std::string(29, 'x'));  // the cursor is past the right edge now
    const TextState saved = save_text_state(f.ui);
    set_text_window(f.ui, 1, 1, 25, 80);
    set_text_colour(f.ui, 0);
    // The window is 28 columns wide and the saved cursor column is 29. Restoring through
    // set_text_position would clamp it to 28, so the state has to come back unclamped.
    restore_text_state(f.ui, saved);
    EXPECT_EQ(save_text_state(f.ui), saved);
    EXPECT_EQ(saved.cursor_col, 29);
}

// --- boxes and saved regions -------------------------------------------------------------

TEST(Boxes, FrameIsDrawnWithSingleLinesAndLeavesTheWindowOnIt) {
    ScreenFixture f;
    set_background_colour(f.ui, 7);
    set_text_colour(f.ui, 0);
    draw_frame(f.ui, 2, 3, 5, 9);
    EXPECT_EQ(f.text(1, 1, 10), "          ");
    EXPECT_EQ(f.text(2, 1, 10), "  ┌─────┐ ");
    EXPECT_EQ(f.text(3, 1, 10), "  │     │ ");
    EXPECT_EQ(f.text(4, 1, 10), "  │     │ ");
    EXPECT_EQ(f.text(5, 1, 10), "  └─────┘ ");
    EXPECT_EQ(f.attr(3, 5), 0x70);
    // The window takes in the frame's own lines and corners, not just the space inside them.
    EXPECT_EQ(get_text_window(f.ui), (Rect{2, 3, 5, 9}));
}

TEST(Boxes, OpenBoxCastsAShadowThatKeepsTheCharacters) {
    ScreenFixture f;
    wrap_off(f.ui);
    // Rows of letters under the box make it visible that the shadow changes attributes only, not
    // characters.
    for (int r = 1; r <= 8; ++r) {
        set_text_position(f.ui, r, 1);
        write_text(f.ui, "abcdefghijklmnop");
    }
    set_text_window(f.ui, 1, 1, 25, 80);
    set_background_colour(f.ui, 7);
    open_box(f.ui, 2, 2, 5, 8);
    // Rows 2-5, columns 2-8 framed; the shadow: columns 9-10 of rows 3-6, row 6 columns 4-10.
    EXPECT_EQ(f.text(2, 1, 12), "a┌─────┐ijkl");
    EXPECT_EQ(f.text(6, 1, 12), "abcdefghijkl");
    // Samples from the shadow, which is set one row down and two columns right of the box.
    const int shaded[][2] = {{3, 9}, {3, 10}, {5, 10}, {6, 4}, {6, 10}};
    for (const auto& [r, c] : shaded)
        EXPECT_EQ(f.attr(r, c), SHADOW_ATTR) << r << "," << c;
    // Neighbours just outside the shadow, including the two cells beside the top row, where the
    // shadow has not begun yet.
    const int plain[][2] = {{2, 9}, {2, 10}, {3, 11}, {6, 3}, {6, 11}, {7, 4}};
    for (const auto& [r, c] : plain)
        EXPECT_EQ(f.attr(r, c), 0x07) << r << "," << c;
    EXPECT_EQ(get_text_window(f.ui), (Rect{2, 2, 5, 8}));
    // Opening a box leaves exactly one saved region behind, which the caller has to take off with
    // screen_pop.
    EXPECT_EQ(saved_region_depth(f.ui), 1u);
}

TEST(Boxes, BoxOverBoxClosesBackToTheFirstExactly) {
    ScreenFixture f;
    set_background_colour(f.ui, 1);
    clear_screen(f.ui);
    const auto before_any = f.cells();
    set_background_colour(f.ui, 7);
    open_box(f.ui, 5, 10, 12, 40);
    write_text(f.ui, "first box");
    const auto with_first = f.cells();

    set_background_colour(f.ui, 3);
    open_box(f.ui, 9, 30, 15, 60);  // overlaps the first box and its shadow
    ASSERT_NE(f.cells(), with_first);
    // The newest region comes off first. Comparing the whole screen also proves that the shadow's
    // cells were saved along with the box, including where they fell on the first box.
    screen_pop(f.ui);
    EXPECT_EQ(f.cells(), with_first);
    screen_pop(f.ui);
    EXPECT_EQ(f.cells(), before_any);
    EXPECT_EQ(saved_region_depth(f.ui), 0u);
    check_region_depth(f.ui, 0);
    // A refused push or a pop with nothing saved would have sounded a tone, so silence confirms
    // that both pairs worked.
    EXPECT_TRUE(f.term.tones().empty());
}

#ifndef NDEBUG
// The death is expected only where NDEBUG is not defined. EXPECT_DEATH runs the check in a child
// process, so the test itself survives it, and the message must match on standard error.
TEST(BoxesDeathTest, UnpairedPushStopsADebugBuild) {
    ScreenFixture f;
    open_box(f.ui, 2, 2, 5, 10);
    EXPECT_DEATH(check_region_depth(f.ui, 0), "do not pair");
}
#endif

TEST(Boxes, PopWithNothingSavedSounds880AndChangesNothing) {
    ScreenFixture f;
    write_text(f.ui, "keep me");
    const auto before = f.cells();
    screen_pop(f.ui);
    EXPECT_EQ(f.cells(), before);
    // The record holds the frequency and the length in ticks.
    EXPECT_EQ(f.term.tones(), (std::vector<platform::ToneRecord>{{880, 2}}));
}

TEST(Boxes, PushWithoutMemoryStillPairsWithItsPop) {
    ScreenFixture f;
    open_box(f.ui, 2, 2, 6, 20);
    const auto with_first = f.cells();
    // Leaves room for only ten cells more than the first box took. The next push asks for 11 rows
    // by 61 columns, 671 cells, and is refused.
    f.ui.screen.region_cell_limit = f.ui.screen.saved_regions.back().cells.size() + 10;
    // The push reports failure and sounds, yet still adds an entry to the stack. Without that
    // entry the caller's matching pop would take off the first box's region.
    EXPECT_FALSE(screen_push(f.ui, 10, 10, 20, 70));
    EXPECT_EQ(f.tone_frequencies(), std::vector<unsigned>{880});
    write_text(f.ui, "drawn all the same");
    screen_pop(f.ui);  // the failed push's pop: the first box stays saved
    EXPECT_EQ(saved_region_depth(f.ui), 1u);
    screen_pop(f.ui);
    EXPECT_EQ(saved_region_depth(f.ui), 0u);
    EXPECT_NE(f.cells(), with_first);
    // The box's left edge stood in column 2, so blanks here show that the last pop restored what
    // was under it.
    EXPECT_EQ(f.row(2).substr(0, 3), "   ");
}

TEST(Boxes, RegionsReachingOffTheScreenAreClipped) {
    ScreenFixture f;
    const auto before = f.cells();
    set_background_colour(f.ui, 7);
    // The shadow would fall on row 26 and columns 81 and 82, so both saving and restoring have to
    // stop at the screen's edge.
    open_box(f.ui, 20, 70, 25, 80);  // its shadow lies below and right of the screen
    EXPECT_EQ(f.text(20, 70, 11), "┌─────────┐");
    screen_pop(f.ui);
    EXPECT_EQ(f.cells(), before);
}

// --- labels ------------------------------------------------------------------------------

TEST(Labels, TabsSkipColumnsAndHotKeysTakeTheHotKeyColour) {
    ScreenFixture f;
    wrap_off(f.ui);
    write_text(f.ui, "XXXXXXXXXX");
    set_text_position(f.ui, 1, 1);
    set_text_colour(f.ui, 0);
    set_background_colour(f.ui, 7);
    // Three tabs and the four characters " No " make 7 columns; the backquote marks the next
    // character as hot key and takes no column.
    EXPECT_EQ(print_label(f.ui, "\t\t\t `No "), 7);
    EXPECT_EQ(f.text(1, 1, 10), "XXX No XXX");
    EXPECT_EQ(f.attr(1, 3), 0x07) << "a TAB leaves the cell as it was";
    EXPECT_EQ(f.attr(1, 4), 0x70);
    EXPECT_EQ(f.attr(1, 5), 0x7F) << "bright white hot key";
    EXPECT_EQ(f.attr(1, 6), 0x70) << "the colour comes back after the hot key";
    EXPECT_EQ(text_colour(f.ui), 0);
}

TEST(Labels, WidthsOfTheLabelMarks) {
    struct Case {
        std::string_view label;
        int width;
        std::string_view shown;
    };
    // The width counts the columns the cursor moves: a tab counts one, while a backquote, or a
    // tilde with the byte after it, counts none. A backquote at the very end has nothing to mark
    // and is dropped.
    const Case cases[] = {
        {.label = " `Yes ", .width = 5, .shown = " Yes "},
        {.label = "~\x1B <`E`s`c> Cancel ", .width = 14, .shown = " <Esc> Cancel "},
        {.label = "\t\t\t~\r <`E`n`t`e`r> OK ", .width = 15, .shown = "    <Enter> OK "},
        {.label = "plain", .width = 5, .shown = "plain"},
        {.label = "end mark`", .width = 8, .shown = "end mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenFixture f;
        EXPECT_EQ(print_label(f.ui, c.label), c.width);
        EXPECT_EQ(f.text(1, 1, static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(get_text_position(f.ui).col, c.width + 1);
    }
}

TEST(Labels, HotKeysAreUnderlinedInMonochromeMode) {
    ScreenFixture f({.monochrome = true});
    set_background_colour(f.ui, 7);
    print_label(f.ui, "`Q");
    // Foreground 1 is what a monochrome display shows as underlined, here on background 7.
    EXPECT_EQ(f.attr(1, 1), 0x71);
}

TEST(Labels, CentredTextUsesIntegerDivisionOfTheWindowWidth) {
    ScreenFixture f;
    set_text_window(f.ui, 3, 11, 6, 30);  // 20 columns
    set_text_position(f.ui, 2, 5);
    print_centred(f.ui, "abcde");  // (20 - 5 + 2) / 2 = 8
    // The division drops the half: 17 / 2 = 8. Window column 8 is screen column 18, since the
    // window begins at 11. The row comes from the current position, but its column 5 plays no
    // part.
    EXPECT_EQ(f.text(4, 17, 7), " abcde ");
    EXPECT_EQ(f.text(4, 18, 1), "a");
}

// --- top band and title ------------------------------------------------------------------

TEST(TopBand, MainScreenAreaCarriesBandHintAndFrame) {
    ScreenFixture f;
    set_background_colour(f.ui, 4);
    clear_screen(f.ui);
    // Taken before the call because drawing the band needs other colours and positions, and the
    // caller must find its own unchanged.
    const TextState caller = save_text_state(f.ui);
    draw_top_band(f.ui, 1, 1, 5, 80);
    // The half blocks fill columns 11 to 68, and the help hint follows from 69 to 79, leaving
    // column 80 to the frame.
    EXPECT_EQ(f.text(1, 11, 58), repeat("▄", 58));
    EXPECT_EQ(f.text(1, 69, 11), " HELP: F1  ");
    EXPECT_EQ(f.attr(1, 11), 0x34) << "band_fg on band_bg";
    EXPECT_EQ(f.attr(1, 70), 0x3E) << "status_fg on band_bg";
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(f.attr(r, 1), 0x34) << r;
        EXPECT_EQ(f.attr(r, 80), 0x34) << r;
    }
    EXPECT_EQ(f.attr(5, 40), 0x34);
    EXPECT_EQ(f.attr(3, 40), 0x47) << "the header panel is untouched";
    EXPECT_EQ(f.attr(1, 5), 0x47) << "the clock's columns are left alone";
    EXPECT_EQ(save_text_state(f.ui), caller);
}

TEST(TopBand, BandStartsFurtherRightWhilePrinting) {
    ScreenFixture f;
    // A true result from this hook means a job is running, which moves the band's first column
    // from 11 to 18.
    f.ui.hooks.background_job = [] { return true; };
    draw_top_band(f.ui, 1, 1, 5, 80);
    EXPECT_EQ(f.text(1, 17, 1), " ");
    EXPECT_EQ(f.text(1, 18, 1), "▄");
}

TEST(Title, PlacedByRawLengthInBlackOnWhite) {
    struct Case {
        std::string_view title;
        int first_col;  // screen column of the title's first shown character
        std::string_view shown;
    };
    // The window column is (80 - raw length) / 2, and the screen column is one more because the
    // window starts at column 2. " `Hot " has six bytes with its mark, so (80 - 6) / 2 = 37 puts
    // it at screen column 38.
    const Case cases[] = {
        {.title = " Adding a New Vehicle ",
         .first_col = 30,
         .shown = " Adding a New Vehicle "},  // (80 - 22) / 2 = 29
        {.title = " Sort the DSLG ",
         .first_col = 33,
         .shown = " Sort the DSLG "},  // (80 - 15) / 2 = 32
        {.title = " `Hot ",
         .first_col = 38,
         .shown = " Hot "},  // marks count: half a column left of centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScreenFixture f;
        show_title(f.ui, c.title);
        EXPECT_EQ(f.text(1, c.first_col, static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(f.text(1, c.first_col - 1, 1), "▄");
        EXPECT_EQ(f.attr(1, c.first_col), 0x70);
    }
}

TEST(Title, ReplacesThePreviousTitleAndBlinksOnce) {
    ScreenFixture f;
    show_title(f.ui, " A much longer title than the next one ");
    // A one-time request: the next show_title uses it and clears it, so the title after that is
    // steady again.
    f.ui.screen.title_blink = true;
    show_title(f.ui, " Short ");
    EXPECT_EQ(f.text(1, 37, 7), " Short ");  // (80 - 7) / 2 = 36 in the window from column 2
    EXPECT_EQ(f.text(1, 20, 1), "▄") << "the old title is wiped";
    EXPECT_EQ(f.text(1, 69, 1), " ") << "the band stops at column 68";
    EXPECT_EQ(f.attr(1, 38), 0xF0) << "blinking black on white";
    EXPECT_FALSE(f.ui.screen.title_blink);
    show_title(f.ui, " Short ");
    EXPECT_EQ(f.attr(1, 38), 0x70);
}

// --- tones -------------------------------------------------------------------------------

TEST(Beep, OnlyAudibleFrequenciesSoundForTwoTicks) {
    struct Case {
        unsigned frequency;
        bool sounds;
    };
    // Both limits, 50 and 15000, are audible themselves; their neighbours 49 and 15001 are not.
    const Case cases[] = {{49, false},   {50, true},     {440, true},
                          {15000, true}, {15001, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        ScreenFixture f;
        const std::uint32_t start = f.clock.ticks();
        beep(f.ui, c.frequency);
        if (c.sounds) {
            EXPECT_EQ(f.term.tones(), (std::vector<platform::ToneRecord>{{c.frequency, 2}}));
            // beep returns only once the tone is over, so the clock has moved on by the tone's
            // full length.
            EXPECT_EQ(f.clock.ticks() - start, 2u);
        } else {
            EXPECT_TRUE(f.term.tones().empty());
            EXPECT_EQ(f.clock.ticks(), start) << "takes no time";
        }
        EXPECT_FALSE(f.term.tone_sounding());
    }
}

TEST(Beep, KeysTypedDuringTheToneAreLost) {
    ScreenFixture f;
    f.term.buffer_key(letter_key('a'));  // typed before the tone: thrown away too
    f.term.key_during_tone(letter_key('b'));
    // This key belongs to the script rather than the keyboard buffer, so it arrives only when an
    // event is asked for, after the tone, and is the first to be seen.
    f.term.key(letter_key('c'));
    beep(f.ui, 660);
    EXPECT_EQ(f.next_event(), testing_support::key_event(letter_key('c')));
}

// --- start-up screen ---------------------------------------------------------------------

// init_screen draws nothing of its own: the caller's picture on a cleared screen, the
// pointer hidden meanwhile and shown at the top left after it, the scheme for the display.
TEST(InitScreen, ShowsTheCallersPictureThenThePointer) {
    for (const bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome ? "monochrome" : "colour");
        ScreenFixture f({.monochrome = monochrome});
        // Switched on beforehand so that the test can tell whether init_screen switches it off:
        // "Stock" at column 79 would otherwise run on into row 3.
        f.ui.screen.wrap = true;
        platform::ScriptedConsole console;
        // Starts as false, so the test also fails if the picture function is never called.
        bool pointer_hidden = false;
        ASSERT_EQ(init_screen(f.ui, console,
                              [&](Tui& ui) {
                                  pointer_hidden = !ui.events.mouse.show_requested;
                                  set_text_position(ui, 2, 79);
                                  write_text(ui, "Stock");
                              }),
                  0);
        EXPECT_TRUE(pointer_hidden);
        EXPECT_EQ(f.text(2, 79, 2), "St") << "no wrapping";
        EXPECT_EQ(f.row(3), std::string(80, ' '));
        EXPECT_EQ(f.attr(2, 79), 0x07);
        EXPECT_EQ(f.term.cursor_shape(), platform::CursorShape::hidden);
        EXPECT_EQ(f.ui.screen.colours, monochrome ? MONOCHROME_SCHEME : COLOUR_SCHEME);
        // Row 1, column 1, with no button down.
        EXPECT_EQ(f.term.mouse_now(), (platform::MouseState{1, 1, 0}));
        EXPECT_TRUE(f.ui.events.mouse.show_requested);
        EXPECT_EQ(f.term.frames_waited(), 0);
        EXPECT_EQ(console.output(), "");
    }
}

TEST(InitScreen, UnsuitableDisplayIsReportedBeforeAnythingIsDrawn) {
    // One column too few, too few rows, and a terminal that will not open at all; each has to end
    // in the same message and exit code.
    const platform::HeadlessTerminal::Options displays[] = {
        {.rows = 25, .cols = 79}, {.rows = 23, .cols = 80}, {.refuse_open = true}};
    for (const auto& display : displays) {
        ScreenFixture f(display);
        const auto before = f.cells();
        platform::ScriptedConsole console;
        EXPECT_EQ(init_screen(f.ui, console), EXIT_VIDEO_MODE_NOT_SUPPORTED);
        // Pins the number itself, so changing the constant's value does not go unnoticed.
        EXPECT_EQ(EXIT_VIDEO_MODE_NOT_SUPPORTED, 3);
        EXPECT_EQ(console.output(), "Video mode not supported\n");
        EXPECT_EQ(f.cells(), before);
        EXPECT_EQ(f.term.frames_waited(), 0);
    }
}

}  // namespace
