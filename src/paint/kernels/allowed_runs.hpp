#pragma once

namespace paint::kernels {

// Calls run(first, length) for each maximal stretch of indexes in [0, count) for which
// allowed(index) holds, in order, so that per-pixel tests (lock, outline black) can be made first
// and the pixels that pass painted in runs. Only correct when painting a pixel does not change
// the test of another, which holds for tests that read only the pixel itself.
template <class Allowed, class Run>
void ForEachAllowedRun(int count, Allowed&& allowed, Run&& run) {
    int n = 0;
    while (n < count) {
        while (n < count && !allowed(n)) {
            ++n;
        }
        const int first = n;
        while (n < count && allowed(n)) {
            ++n;
        }
        if (n > first) {
            run(first, n - first);
        }
    }
}

}  // namespace paint::kernels
