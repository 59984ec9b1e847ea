#pragma once

class VantiroQM5217AudioProcessor;

/** While one lives, it catches the processor made on its thread. The LV2 entry point has the
    toolkit make an instance, which makes its processor through createPluginFilter and keeps it
    to itself: this is how the entry point finds that processor. */
class MadeOnThisThread
{
public:
    MadeOnThisThread() noexcept;
    ~MadeOnThisThread();

    MadeOnThisThread (const MadeOnThisThread&) = delete;
    MadeOnThisThread& operator= (const MadeOnThisThread&) = delete;

    VantiroQM5217AudioProcessor* get() const noexcept { return made; }

    /** The factory's part: tells the innermost catcher of this thread, if any. */
    static void tell (VantiroQM5217AudioProcessor& processor) noexcept;

private:
    VantiroQM5217AudioProcessor* made = nullptr;
    MadeOnThisThread* const outer;
};
