#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/argument.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Component;

// What running a named operation gave: a routine to start (for operations that are routines),
// what it answered (for operations that return a value), or the note that the arguments did not
// fit.
struct OperationResult {
    bool argumentMismatch = false;
    std::optional<Routine> routine;
    Argument answer;  // none (monostate) when the operation answers nothing
};

// One parameter of an operation: the kind of argument it takes and, for an enumeration, the
// names of its values (readers of argument lists may take a name).
struct OperationParameter {
    ArgumentKind kind = ArgumentKind::None;
    const EnumNames* enumNames = nullptr;
};

// An operation bound by name, with its whole parameter list. The last parameters may have
// defaults; a call gives at least the others.
struct Operation {
    std::vector<OperationParameter> parameters;
    std::vector<Argument> defaults;  // of the last defaults.size() parameters, in order
    std::function<OperationResult(Component&, std::span<const Argument>)> invoke;

    std::size_t MinimumArguments() const { return parameters.size() - defaults.size(); }
    std::size_t MaximumArguments() const { return parameters.size(); }
    // The kind a caller with one argument gives (a scene binding, an animation event, a named
    // message): the first parameter's, or None.
    ArgumentKind FirstParameterKind() const {
        return parameters.empty() ? ArgumentKind::None : parameters.front().kind;
    }
    // A call with at most one argument: none for monostate. An operation without parameters
    // ignores the argument, as a message to it would.
    OperationResult InvokeWith(Component& component, const Argument& argument) const;
};

// The operations of one component type that can be called by name: named messages, routines
// started by name, button bindings, animation events, the host's messages, the back button and
// the tiskora-run scripts all go through it. A name may be bound more than once with different
// numbers of arguments (DrawPoint on a byte index, or on x and y).
class OperationTable {
  public:
    OperationTable() = default;
    explicit OperationTable(const OperationTable* inherited) : inherited_(inherited) {}

    // The first operation of that name.
    const Operation* Find(std::string_view name) const;
    // The operation of that name that takes `argumentCount` arguments.
    const Operation* Find(std::string_view name, std::size_t argumentCount) const;
    // Every operation of that name in this table and the ones it inherits, own ones first.
    std::vector<const Operation*> FindAll(std::string_view name) const;
    // Binds `name`; a name bound again for a number of arguments it already takes is an error
    // (std::logic_error).
    void Add(std::string name, Operation operation);
    // The names bound here and inherited, each once, for listings.
    std::vector<std::string> Names() const;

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
    } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_same_v<P, Vec2>) {
        return ArgumentKind::Vec2;
    } else if constexpr (std::is_same_v<P, Vec3>) {
        return ArgumentKind::Vec3;
    } else if constexpr (std::is_same_v<P, ColorF>) {
        return ArgumentKind::Color;
    } else if constexpr (std::is_same_v<P, TextureHandle>) {
        return ArgumentKind::Texture;
    } else {
        static_assert(std::is_same_v<P, SceneObject*> || std::is_same_v<P, Ref<SceneObject>>,
                      "an operation's parameters are texts, numbers, flags, enumerations, "
                      "vectors, colours, textures or scene objects");
        return ArgumentKind::Object;
    }
}

template <class A>
OperationParameter ParameterFor() {
    if constexpr (std::is_enum_v<Plain<A>>) {
        return {ArgumentKind::Int, &EnumNamesOf<Plain<A>>()};
    } else {
        return {KindFor<A>(), nullptr};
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
    } else if constexpr (kind == ArgumentKind::Object) {
        if (const auto* object = std::get_if<Ref<SceneObject>>(&argument)) {
            if constexpr (std::is_pointer_v<P>) {
                return object->Get();
            } else {
                return *object;
            }
        }
    } else {
        if (const auto* value = std::get_if<P>(&argument)) {
            return *value;
        }
    }
    return std::nullopt;
}

template <class P, class V>
struct IsAlternativeOf : std::false_type {};
template <class P, class... T>
struct IsAlternativeOf<P, std::variant<T...>> : std::bool_constant<(std::is_same_v<P, T> || ...)> {
};

// What an operation's result gives the caller: a routine to start, an answer, or nothing.
template <class R>
OperationResult Wrap(R&& result) {
    using P = Plain<R>;
    OperationResult wrapped;
    if constexpr (std::is_same_v<P, Routine>) {
        wrapped.routine.emplace(std::move(result));
    } else if constexpr (std::is_enum_v<P> || std::is_same_v<P, int> ||
                         std::is_same_v<P, std::int32_t>) {
        wrapped.answer.template emplace<std::int32_t>(static_cast<std::int32_t>(result));
    } else if constexpr (IsAlternativeOf<P, Argument>::value) {
        wrapped.answer.template emplace<P>(std::forward<R>(result));
    }
    return wrapped;
}

// Calls `call(converted arguments...)` for the parameters A..., with the missing last arguments
// taken from `defaults`.
template <class... A, class Call, std::size_t... I>
OperationResult CallWith(std::span<const Argument> given, std::span<const Argument> defaults,
                         Call&& call, std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(A);
    if (given.size() > count || given.size() + defaults.size() < count) {
        return {true, std::nullopt, {}};
    }
    [[maybe_unused]] auto argumentAt = [&](std::size_t i) -> const Argument& {
        return i < given.size() ? given[i] : defaults[i - (count - defaults.size())];
    };
    // Checked first, then converted at the call: a call is not a pixel loop.
    if (!(ArgumentAs<A>(argumentAt(I)).has_value() && ...)) {
        return {true, std::nullopt, {}};
    }
    return call(*ArgumentAs<A>(argumentAt(I))...);
}

template <class T, class R, class... A, class Method>
Operation Bind(Method method, std::vector<Argument> defaults) {
    Operation operation;
    operation.parameters = {ParameterFor<A>()...};
    operation.defaults = std::move(defaults);
    operation.invoke = [method, defaults = operation.defaults](
                           Component& c, std::span<const Argument> given) -> OperationResult {
        T& self = static_cast<T&>(c);
        return CallWith<A...>(
            given, defaults,
            [&](auto&&... values) -> OperationResult {
                if constexpr (std::is_void_v<R>) {
                    (self.*method)(std::forward<decltype(values)>(values)...);
                    return {};
                } else {
                    return Wrap((self.*method)(std::forward<decltype(values)>(values)...));
                }
            },
            std::index_sequence_for<A...>{});
    };
    return operation;
}

}  // namespace detail

// Builds the operation table of component type T, each operation bound once with its whole
// parameter list:
//
//   const engine::OperationTable& BlockClicks::Operations() const {
//       static const auto table = engine::Operations<BlockClicks>()
//           .Add("SetBlockAll", &BlockClicks::SetBlockAll)
//           .Add("SetBitmapBrush", &Tiskora::SetBitmapBrush, engine::TextureHandle())
//           .Build();
//       return table;
//   }
//
// Parameters are texts, numbers, flags, enumerations (by value, with their names for readers),
// vectors, colours, textures or scene objects; values after the method are the defaults of its
// last parameters. An operation returns nothing, a Routine (then started on the component), or a
// value the caller may read (OperationResult::answer).
template <class T>
class Operations {
  public:
    explicit Operations(const OperationTable* inherited = nullptr) : table_(inherited) {}

    template <class R, class... A, class... D>
    Operations& Add(std::string name, R (T::*method)(A...), D&&... defaults) {
        static_assert(sizeof...(D) <= sizeof...(A), "more defaults than parameters");
        table_.Add(std::move(name),
                   detail::Bind<T, R, A...>(method, {Argument(std::forward<D>(defaults))...}));
        return *this;
    }

    template <class R, class... A, class... D>
    Operations& Add(std::string name, R (T::*method)(A...) const, D&&... defaults) {
        static_assert(sizeof...(D) <= sizeof...(A), "more defaults than parameters");
        table_.Add(std::move(name),
                   detail::Bind<T, R, A...>(method, {Argument(std::forward<D>(defaults))...}));
        return *this;
    }

    OperationTable Build() { return std::move(table_); }

  private:
    OperationTable table_;
};

}  // namespace engine
