/*
 * Looks operations up by name along a chain of tables and gives argument kinds readable names.
 */
#include "engine/core/operations.hpp"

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
    }
    return "none";
}

// A table's own entry wins over an inherited one of the same name. The pointer aims into the
// vector, so a later Add can invalidate it.
const Operation* OperationTable::Find(std::string_view name) const {
    for (const auto& [operationName, operation] : operations_) {
        if (operationName == name) {
            return &operation;
        }
    }
    return inherited_ != nullptr ? inherited_->Find(name) : nullptr;
}

// Adding an existing name replaces its operation here, leaving the inherited table untouched.
void OperationTable::Add(std::string name, Operation operation) {
    for (auto& [operationName, existing] : operations_) {
        if (operationName == name) {
            existing = std::move(operation);
            return;
        }
    }
    operations_.emplace_back(std::move(name), std::move(operation));
}

}  // namespace engine
