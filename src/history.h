#pragma once

// The history of what the user changed, for undo and redo.

#include "colormodel.h"

#include <QUndoCommand>

#include <functional>

// What one step of the history changes and puts back: both stored colors and web-safe mode.
// Which color the bars edit is a choice, not a change, so it is not part of it.
struct PageState
{
    RGBComponents background;
    RGBComponents text;
    bool webSafe = false;
    friend bool operator==(const PageState &, const PageState &) = default;
};

// One step: the state before it and after it. Steps that share a run, a positive number, merge
// into one, so that a bar dragged or stepped many times is undone at once; a run that ends where
// it began is no step at all. The step is pushed once done, so its first redo does nothing.
class PageChange : public QUndoCommand
{
public:
    using Restore = std::function<void(const PageState &)>;

    PageChange(const PageState &before, const PageState &after, int run, Restore restore);

    void undo() override;
    void redo() override;
    int id() const override { return m_run; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PageState m_before;
    PageState m_after;
    int m_run;
    Restore m_restore;
    bool m_done = false;
};
