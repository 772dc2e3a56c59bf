/*
 * Stores textures by property name, separately from the list of names the shader declares. Setting
 * a texture therefore never changes what HasProperty answers.
 */
#include "engine/graphics/material.hpp"

#include <algorithm>
#include <utility>

namespace engine {

Material::Material(std::string name, std::vector<std::string> shaderProperties)
    : name_(std::move(name)), shaderProperties_(std::move(shaderProperties)) {}

bool Material::HasProperty(std::string_view property) const {
    return std::find(shaderProperties_.begin(), shaderProperties_.end(), property) !=
           shaderProperties_.end();
}

TextureHandle Material::GetTexture(std::string_view property) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = textures_.find(property);
    return found == textures_.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string_view property, TextureHandle texture) {
    const auto found = textures_.find(property);
    if (found == textures_.end()) {
        textures_.emplace(std::string(property), std::move(texture));
    } else {
        // A null texture keeps its entry, and GetTexture still returns null.
        found->second = std::move(texture);
    }
}

}  // namespace engine
