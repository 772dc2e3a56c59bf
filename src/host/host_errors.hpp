#pragma once

#include <stdexcept>
#include <string>

namespace host {

// A call into the host application failed: the method is missing, the host is absent, or the
// method itself threw. The text is the host's own explanation.
class HostCallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The host's advert-completion message did not carry a decimal integer.
class CallbackParseError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The host's advert-completion message named a value that has no entry in the callback table.
class CallbackLookupError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// The entry the host's advert-completion message named holds no callback.
class EmptyCallbackError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
