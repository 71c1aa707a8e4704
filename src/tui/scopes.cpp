/*
 * Guards that change part of the Tui state when built and put it back when destroyed, provided
 * left_normally() holds; otherwise the destructors leave the state alone. Nested guards must end
 * in reverse order, since each restores what it found.
 */
#include "tui/scopes.h"

#include <utility>

#include "tui/tui.h"

namespace tui {

TextStateScope::TextStateScope(Tui& ui) : ui_(ui), saved_(save_text_state(ui)) {}

TextStateScope::~TextStateScope() {
    if (left_normally()) restore();
}

void TextStateScope::restore() const {
    restore_text_state(ui_, saved_);
}

PointerHidden::PointerHidden(Tui& ui) : ui_(ui) {
    pointer_hide(ui_);
}

PointerHidden::~PointerHidden() {
    if (left_normally()) pointer_show(ui_);
}

HelpContextScope::HelpContextScope(Tui& ui, HelpText help)
    : ui_(ui), earlier_(ui.events.help_context) {
    ui_.events.help_context = help;
}

// Sets the context to its present value, so changes made inside the scope are undone at its end.
HelpContextScope::HelpContextScope(Tui& ui) : HelpContextScope(ui, ui.events.help_context) {}

HelpContextScope::~HelpContextScope() {
    if (left_normally()) ui_.events.help_context = earlier_;
}

FieldKeyHookScope::FieldKeyHookScope(Tui& ui, FieldKeyHook hook)
    : ui_(ui), earlier_(set_field_key_hook(ui, std::move(hook))) {}

FieldKeyHookScope::~FieldKeyHookScope() {
    if (left_normally()) set_field_key_hook(ui_, std::move(earlier_));
}

// The result can be ignored: a failed push still leaves an empty entry for the destructor to pop.
SavedRegionScope::SavedRegionScope(Tui& ui, const Rect& rect) : ui_(ui) {
    screen_push(ui_, rect.top, rect.left, rect.bottom, rect.right);
}

// Pushes nothing; the destructor pops a region already on the stack.
SavedRegionScope::SavedRegionScope(Tui& ui, TakeOver) : ui_(ui) {}

SavedRegionScope::SavedRegionScope(Tui& ui, const Rect& box, OpenBox) : ui_(ui) {
    open_box(ui_, box.top, box.left, box.bottom, box.right);
}

SavedRegionScope::~SavedRegionScope() {
    if (!left_normally()) return;
    pointer_hide(ui_);
    screen_pop(ui_);
    pointer_show(ui_);
}

}  // namespace tui
