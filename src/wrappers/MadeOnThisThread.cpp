/*
 * Catchers nest per thread as a stack linked through outer: each constructor pushes itself, its
 * destructor pops, and tell reaches only the innermost.
 */
#include "wrappers/MadeOnThisThread.h"

namespace
{
thread_local MadeOnThisThread* innermostOnThisThread = nullptr;
}

MadeOnThisThread::MadeOnThisThread() noexcept
    : outer (innermostOnThisThread)
{
    innermostOnThisThread = this;
}

MadeOnThisThread::~MadeOnThisThread() { innermostOnThisThread = outer; }

void MadeOnThisThread::tell (VantiroQM5217AudioProcessor& processor) noexcept
{
    // With no catcher alive on this thread, tell does nothing.
    if (innermostOnThisThread != nullptr)
        innermostOnThisThread->made = &processor;
}
