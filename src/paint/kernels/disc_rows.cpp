#include "paint/kernels/disc_rows.hpp"

#include <cmath>

namespace paint::kernels {

std::int64_t IntegerSqrt(std::int64_t n) {
    if (n <= 0) {
        return 0;
    }
    // The double estimate is within a few units for n < 2^62; fix it up exactly.
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) {
        --root;
    }
    while ((root + 1) * (root + 1) <= n) {
        ++root;
    }
    return root;
}

}  // namespace paint::kernels
