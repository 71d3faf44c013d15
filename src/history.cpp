/*
 * Puts a stored page state back through the callback it was given, the earlier on undo, the later
 * on redo.
 */
#include "history.h"

// An id of -1 keeps Qt from merging.
PageChange::PageChange(const PageState &before, const PageState &after, int run, Restore restore)
    : m_before(before), m_after(after), m_run(run > 0 ? run : -1), m_restore(std::move(restore))
{}

void PageChange::undo()
{
    m_restore(m_before);
}

void PageChange::redo()
{
    if (m_done)
        m_restore(m_after);
    m_done = true;
}

bool PageChange::mergeWith(const QUndoCommand *other)
{
    m_after = static_cast<const PageChange *>(other)->m_after;
    setObsolete(m_after == m_before);
    return true;
}
