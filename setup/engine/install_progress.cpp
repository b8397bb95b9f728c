/*
 * Computes the extra time progress stays visible: for example, a one-second install with a bar
 * waits three seconds.
 */
#include "setup/engine/install_progress.h"

using namespace std::chrono_literals;

std::chrono::milliseconds minimumVisibleWait(std::chrono::milliseconds took, bool bar) {
    std::chrono::milliseconds wait = 0ms;
    if (took < 3000ms)
        wait += 1000ms;
    if (took < 1500ms)
        wait += 1000ms;
    if (bar)
        wait += 1000ms;
    return wait;
}
