#pragma once
// Scopes that hold the toolkit's paired state: each saves or sets something when it is made
// and puts it back when it is left, so that no early return can leave it unpaired.
//
// An exception unwinding through a scope ends the program on a fault (the toolkit throws
// none itself): the scope then puts nothing back, so that nothing is drawn while the stack
// unwinds and the screen still shows where the fault came.

#include <exception>

#include "tui/events.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace tui {

struct Tui;

// Tells a scope whether it is left by a return or by an exception.
class ScopeExit {
  public:
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  protected:
    ScopeExit() = default;
    ~ScopeExit() = default;
    bool left_normally() const { return std::uncaught_exceptions() <= exceptions_; }

  private:
    int exceptions_ = std::uncaught_exceptions();
};

// The text window, colours and cursor position as they were when the scope began.
class [[nodiscard]] TextStateScope : ScopeExit {
  public:
    explicit TextStateScope(Tui& ui);
    ~TextStateScope();
    // Goes back to the saved state before the scope ends (it is restored again at the end).
    void restore() const;
    const TextState& saved() const { return saved_; }

  private:
    Tui& ui_;
    TextState saved_;
};

// The mouse pointer hidden while cells are written; shown again at the end.
class [[nodiscard]] PointerHidden : ScopeExit {
  public:
    explicit PointerHidden(Tui& ui);
    ~PointerHidden();

  private:
    Tui& ui_;
};

// The help F1 opens, for the length of the scope; the earlier help comes back at its end.
class [[nodiscard]] HelpContextScope : ScopeExit {
  public:
    HelpContextScope(Tui& ui, HelpText help);
    // Keeps the help in force now, to come back whatever the scope sets meanwhile.
    explicit HelpContextScope(Tui& ui);
    ~HelpContextScope();

  private:
    Tui& ui_;
    HelpText earlier_;
};

// A field key hook (or none) installed for the length of the scope; the hook installed
// before comes back at its end.
class [[nodiscard]] FieldKeyHookScope : ScopeExit {
  public:
    FieldKeyHookScope(Tui& ui, FieldKeyHook hook);
    ~FieldKeyHookScope();
    // The hook that was installed before, for a hook that passes events on to it.
    const FieldKeyHook& earlier() const { return earlier_; }

  private:
    Tui& ui_;
    FieldKeyHook earlier_;
};

// A rectangle of the screen saved when the scope begins and put back when it ends, with
// the pointer hidden. When there was no memory to save it (after the 880 Hz tone) the end
// puts nothing back but still takes its empty entry off the stack, so the stack stays paired.
class [[nodiscard]] SavedRegionScope : ScopeExit {
  public:
    SavedRegionScope(Tui& ui, const Rect& rect);
    // Takes over the region saved last: a box an operation opened and left open for its
    // caller (a panel shown beside a dialog).
    struct TakeOver {};
    SavedRegionScope(Tui& ui, TakeOver);
    ~SavedRegionScope();

  protected:
    struct OpenBox {};
    // open_box: the box with its shadow saved, shaded and framed, the window set to it.
    SavedRegionScope(Tui& ui, const Rect& box, OpenBox);

  private:
    Tui& ui_;
};

// A box open for the length of the scope (open_box); the screen under it comes back at the
// end.
class [[nodiscard]] BoxScope : public SavedRegionScope {
  public:
    BoxScope(Tui& ui, const Rect& box) : SavedRegionScope(ui, box, OpenBox{}) {}
};

}  // namespace tui
