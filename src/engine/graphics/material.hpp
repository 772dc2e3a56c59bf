#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.hpp"

namespace engine {

// A material: a name and the named texture properties of its shader. The shader declares which
// property names exist, so "this shader has no property X" can be answered; a texture may be set
// under any name, but only declared ones are read by the shader.
class Material {
  public:
    explicit Material(std::string name, std::vector<std::string> shaderProperties = {"_MainTex"});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Whether the shader declares the property.
    bool HasProperty(std::string_view property) const;
    const std::vector<std::string>& ShaderProperties() const { return shaderProperties_; }

    // The texture under the property, or null when none is set.
    TextureHandle GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, TextureHandle texture);

  private:
    std::string name_;
    std::vector<std::string> shaderProperties_;
    std::map<std::string, TextureHandle, std::less<>> textures_;
};

// Materials are shared between the scene and the renderers that draw with them.
using MaterialHandle = std::shared_ptr<Material>;

}  // namespace engine
