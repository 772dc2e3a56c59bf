#pragma once

#include <string>
#include <string_view>

namespace engine {

// Numbers to and from text the same on every platform (the browser build's C++ library has no
// floating-point std::from_chars or std::to_chars). "C" notation, independent of the locale's
// decimal mark.

// The whole text is one number ("2.5", "-1e3"); no spaces, nothing after it.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);

// The shortest decimal text that reads back as the same double ("10", "2.5", "0.1").
std::string ShortestText(double value);

}  // namespace engine
