/*
 * Gives scene tests a component whose data and methods can be reached by name, and a temporary
 * folder to hold the scene files. Probe publishes its members through two tables, each built on
 * first use, and keeps a record of what happened to it in two members outside those tables. The
 * enum names are specialized ahead of Probe because an explicit specialization must be declared
 * before the first use that would instantiate it. SceneFolder creates its tree on construction,
 * takes files through Write and deletes the tree when it goes out of scope.
 */
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/operations.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"

namespace fp::test {

enum class Mood { Calm, Wild };

}  // namespace fp::test

template <>
inline const engine::EnumNames& engine::EnumNamesOf<fp::test::Mood>() {
    // The numbers must match the enumerator values, Calm 0 and Wild 1, so a change to Mood needs
    // the same change here.
    static const EnumNames names{{{"Calm", 0}, {"Wild", 1}}};
    return names;
}

namespace fp::test {

// A component with a field of most kinds and operations that count, throw or switch scenes.
class Probe : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    std::uint8_t threshold = 0;
    float speed = 0.0f;
    std::string label;
    engine::Rgba8 paint{};
    engine::ColorF tint{};
    engine::Vec2 size{};
    engine::Vec3 offset{};
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<engine::Image> picture;
    engine::LayerMask mask;

    // Not listed in Fields(), and neither is the list below: both are results for a test to read.
    int calls = 0;
    std::vector<std::string> createdSawLabelOf;  // what references showed at creation

    // Records the referenced object's Name(), not a label. A reference that yields null adds
    // nothing, so an empty list means nothing was reachable at creation.
    void OnCreate() override {
        if (engine::SceneObject* o = other.Get()) {
            createdSawLabelOf.push_back(o->Name());
        }
    }
    void Count() { ++calls; }
    void Boom() { throw std::runtime_error("the handler broke"); }
    void Go(std::string scene) { GetWorld().LoadScene(scene); }

    const engine::FieldTable& Fields() const override {
        // Member pointers name a place in the class rather than in one object, so a single table
        // can serve every Probe.
        static const auto table = engine::Fields<Probe>()
                                      .Add("flag", &Probe::flag)
                                      .Add("count", &Probe::count)
                                      .Add("threshold", &Probe::threshold)
                                      .Add("speed", &Probe::speed)
                                      .Add("label", &Probe::label)
                                      .Add("paint", &Probe::paint)
                                      .Add("tint", &Probe::tint)
                                      .Add("size", &Probe::size)
                                      .Add("offset", &Probe::offset)
                                      .Add("mood", &Probe::mood)
                                      .Add("steps", &Probe::steps)
                                      .Add("other", &Probe::other)
                                      .Add("picture", &Probe::picture)
                                      .Add("mask", &Probe::mask)
                                      .Build();
        return table;
    }
    const engine::OperationTable& Operations() const override {
        static const auto table = engine::Operations<Probe>()
                                      .Add("Count", &Probe::Count)
                                      .Add("Boom", &Probe::Boom)
                                      .Add("Go", &Probe::Go)
                                      .Build();
        return table;
    }
};

// A throwaway asset folder with scene files in it; removed at the end.
class SceneFolder {
  public:
    SceneFolder() {
        // The process id keeps parallel test processes apart. current_test_info() is null outside
        // a running test, so create this only inside one, and only one at a time, since a second
        // would get the same path.
        root_ = std::filesystem::temp_directory_path() /
                ("fp-scenes-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "scenes");
    }
    ~SceneFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        // Pass a relative path: operator/ drops root_ when the right side is absolute.
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Write returns. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace fp::test
