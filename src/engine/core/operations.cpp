/*
 * Finds operations by name along a chain of tables, each linked to the one it inherits, and runs
 * them with at most one argument. Lookups read a table's own list before the inherited ones, so an
 * own binding wins where both fit. They return pointers into the tables' vectors, so finish adding
 * before keeping a result.
 */
#include "engine/core/operations.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Text:
            return "text";
        case ArgumentKind::Int:
            return "integer";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Object:
            return "object";
        case ArgumentKind::Vec2:
            return "Vec2";
        case ArgumentKind::Vec3:
            return "Vec3";
        case ArgumentKind::Color:
            return "colour";
        case ArgumentKind::Texture:
            return "texture";
    }
    return "none";
}

OperationResult Operation::InvokeWith(Component& component, const Argument& argument) const {
    // The empty span lets the bound call fill in defaults; a parameter without one then yields
    // argumentMismatch.
    if (parameters.empty() || std::holds_alternative<std::monostate>(argument)) {
        return invoke(component, {});
    }
    return invoke(component, std::span<const Argument>(&argument, 1));
}

const Operation* OperationTable::Find(std::string_view name) const {
    for (const auto& [operationName, operation] : operations_) {
        if (operationName == name) {
            return &operation;
        }
    }
    return inherited_ != nullptr ? inherited_->Find(name) : nullptr;
}

const Operation* OperationTable::Find(std::string_view name, std::size_t argumentCount) const {
    // For a name bound with one parameter and again with two, neither with defaults, a count of 2
    // skips the first and returns the second.
    for (const Operation* operation : FindAll(name)) {
        if (argumentCount >= operation->MinimumArguments() &&
            argumentCount <= operation->MaximumArguments()) {
            return operation;
        }
    }
    return nullptr;
}

std::vector<const Operation*> OperationTable::FindAll(std::string_view name) const {
    std::vector<const Operation*> found;
    for (const OperationTable* table = this; table != nullptr; table = table->inherited_) {
        for (const auto& [operationName, operation] : table->operations_) {
            if (operationName == name) {
                found.push_back(&operation);
            }
        }
    }
    return found;
}

void OperationTable::Add(std::string name, Operation operation) {
    for (const auto& [operationName, existing] : operations_) {
        // Two argument ranges overlap when each starts no later than the other ends: 1 to 2 and 2
        // to 3 share 2 and throw, while 1 to 1 and 2 to 2 may coexist. Inherited bindings aren't
        // checked, so a table can override them.
        if (operationName == name && operation.MinimumArguments() <= existing.MaximumArguments() &&
            existing.MinimumArguments() <= operation.MaximumArguments()) {
            throw std::logic_error("the operation '" + name + "' is bound twice for " +
                                   std::to_string(operation.MinimumArguments()) + " arguments");
        }
    }
    operations_.emplace_back(std::move(name), std::move(operation));
}

std::vector<std::string> OperationTable::Names() const {
    std::vector<std::string> names;
    for (const OperationTable* table = this; table != nullptr; table = table->inherited_) {
        for (const auto& [operationName, unused] : table->operations_) {
            // Overloads and overrides repeat a name; the first occurrence fixes its place in the
            // list.
            if (std::find(names.begin(), names.end(), operationName) == names.end()) {
                names.push_back(operationName);
            }
        }
    }
    return names;
}

}  // namespace engine
