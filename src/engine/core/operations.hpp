#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/argument.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Component;

// What running a named operation gave: a routine to start (for operations that are routines),
// or the note that the argument did not fit.
struct OperationResult {
    bool argumentMismatch = false;
    std::optional<Routine> routine;
};

struct Operation {
    ArgumentKind parameter = ArgumentKind::None;
    std::function<OperationResult(Component&, const Argument&)> invoke;
};

// The operations of one component type that can be called by name: named messages, routines
// started by name, button bindings and animation events all go through it.
class OperationTable {
  public:
    OperationTable() = default;
    explicit OperationTable(const OperationTable* inherited) : inherited_(inherited) {}

    const Operation* Find(std::string_view name) const;
    void Add(std::string name, Operation operation);

  private:
    std::vector<std::pair<std::string, Operation>> operations_;
    const OperationTable* inherited_ = nullptr;
};

namespace detail {

template <class A>
using Plain = std::remove_cvref_t<A>;

template <class A>
constexpr ArgumentKind KindFor() {
    using P = Plain<A>;
    if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        return ArgumentKind::Text;
    } else if constexpr (std::is_same_v<P, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_same_v<P, float>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_integral_v<P>) {
        return ArgumentKind::Int;
    } else {
        return ArgumentKind::Object;
    }
}

// Converts the argument to the parameter's type; an integer also serves a float parameter.
template <class A>
std::optional<Plain<A>> ArgumentAs(const Argument& argument) {
    using P = Plain<A>;
    constexpr ArgumentKind kind = KindFor<A>();
    if constexpr (kind == ArgumentKind::Text) {
        if (const auto* text = std::get_if<std::string>(&argument)) {
            return P(*text);
        }
    } else if constexpr (kind == ArgumentKind::Bool) {
        if (const auto* value = std::get_if<bool>(&argument)) {
            return *value;
        }
    } else if constexpr (kind == ArgumentKind::Float) {
        if (const auto* value = std::get_if<float>(&argument)) {
            return *value;
        }
        if (const auto* value = std::get_if<std::int32_t>(&argument)) {
            return static_cast<float>(*value);
        }
    } else if constexpr (kind == ArgumentKind::Int) {
        if (const auto* value = std::get_if<std::int32_t>(&argument)) {
            return static_cast<P>(*value);
        }
    } else {
        if (const auto* object = std::get_if<Ref<SceneObject>>(&argument)) {
            if constexpr (std::is_pointer_v<P>) {
                return object->Get();
            } else {
                return *object;
            }
        }
    }
    return std::nullopt;
}

template <class R>
OperationResult Wrap(R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) {
        return {false, std::move(result)};
    } else {
        return {};
    }
}

}  // namespace detail

// Builds the operation table of component type T:
//
//   const engine::OperationTable& BlockClicks::Operations() const {
//       static const auto table = engine::Operations<BlockClicks>()
//           .Add("SetBlockAll", &BlockClicks::SetBlockAll)
//           .Add("_SetBlockAll", &BlockClicks::_SetBlockAll)
//           .Build();
//       return table;
//   }
//
// Operations take no argument or one (text, integer, float, bool or scene object) and return
// nothing or a Routine, which is then started on the component.
template <class T>
class Operations {
  public:
    explicit Operations(const OperationTable* inherited = nullptr) : table_(inherited) {}

    template <class R>
    Operations& Add(std::string name, R (T::*method)()) {
        table_.Add(std::move(name),
                   Operation{ArgumentKind::None, [method](Component& c, const Argument&) {
                                 T& self = static_cast<T&>(c);
                                 if constexpr (std::is_void_v<R>) {
                                     (self.*method)();
                                     return OperationResult{};
                                 } else {
                                     return detail::Wrap((self.*method)());
                                 }
                             }});
        return *this;
    }

    template <class R, class A>
    Operations& Add(std::string name, R (T::*method)(A)) {
        table_.Add(std::move(name),
                   Operation{detail::KindFor<A>(), [method](Component& c, const Argument& arg) {
                                 auto value = detail::ArgumentAs<A>(arg);
                                 if (!value) {
                                     return OperationResult{true, std::nullopt};
                                 }
                                 T& self = static_cast<T&>(c);
                                 if constexpr (std::is_void_v<R>) {
                                     (self.*method)(*value);
                                     return OperationResult{};
                                 } else {
                                     return detail::Wrap((self.*method)(*value));
                                 }
                             }});
        return *this;
    }

    OperationTable Build() { return std::move(table_); }

  private:
    OperationTable table_;
};

}  // namespace engine
