/*
 * A test component publishes its members in a field table, and the tests find the fields by name,
 * check their kinds and write values through them. The registry test then adds the same component
 * to an object from its registered entry.
 */
#include "engine/core/fields.hpp"

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace {

// The values have a gap, so a lookup that gave the position in the list would return 1 for Happy
// instead of 3.
enum class Mood { Calm = 0, Happy = 3 };

class Holder : public engine::Component {
  public:
    const engine::FieldTable& Fields() const override {
        // Built on the first call and shared by all Holders. It is made from member pointers,
        // which name no object, so a setter has to be handed its target.
        static const auto table = engine::Fields<Holder>()
                                      .Add("flag", &Holder::flag)
                                      .Add("count", &Holder::count)
                                      .Add("speed", &Holder::speed)
                                      .Add("mood", &Holder::mood)
                                      .Add("colours", &Holder::colours)
                                      .Add("partner", &Holder::partner)
                                      .Build();
        return table;
    }
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    Mood mood = Mood::Calm;
    std::vector<engine::ColorF> colours;
    engine::Ref<Holder> partner;
};

}  // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses its template.
template <>
const engine::EnumNames& engine::EnumNamesOf<Mood>() {
    static const EnumNames names{{{"Calm", 0}, {"Happy", 3}}};
    return names;
}

namespace {

TEST(Fields, TableDescribesAndWritesEachKind) {
    engine::World world;
    auto& object = world.CreateObject("a");
    auto& holder = object.AddComponent<Holder>();
    const engine::FieldTable& table = holder.Fields();

    ASSERT_NE(table.Find("mood"), nullptr);
    EXPECT_EQ(table.Find("mood")->type.kind, engine::FieldKind::Enum);
    EXPECT_EQ(table.Find("mood")->type.enumNames->ValueOf("Happy"), 3);
    EXPECT_EQ(table.Find("colours")->type.element->kind, engine::FieldKind::ColorF);
    EXPECT_EQ(table.Find("partner")->type.kind, engine::FieldKind::ComponentRef);
    EXPECT_EQ(table.Find("missing"), nullptr);

    // An empty text means the value was written; otherwise the text says what the field takes.
    EXPECT_EQ(table.Find("flag")->set(holder, {true}), "");
    EXPECT_EQ(table.Find("speed")->set(holder, {std::int32_t{2}}), "");
    // A float field accepts an integer, but 1.5 is refused for an integer field, and count keeps
    // its 0.
    EXPECT_EQ(table.Find("count")->set(holder, {1.5f}), "an integer");
    EXPECT_EQ(
        table.Find("colours")->set(holder, {engine::FieldArray{{engine::ColorF{1, 0, 0, 1}}}}), "");
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.speed, 2.0f);
    EXPECT_EQ(holder.count, 0);
    ASSERT_EQ(holder.colours.size(), 1u);

    auto& other = world.CreateObject("b").AddComponent<Holder>();
    // The setter receives a Ref to the base class and has to store it as a Ref<Holder>.
    EXPECT_EQ(table.Find("partner")->set(holder, {engine::Ref<engine::Component>(&other)}), "");
    EXPECT_EQ(holder.partner.Get(), &other);
}

}  // namespace

#include "engine/core/component_registry.hpp"

namespace {

TEST(ComponentRegistry, FindsTypesByNameAndAddsThem) {
    engine::ComponentRegistry registry;
    registry.Register<Holder>("Holder");
    const auto* entry = registry.Find("Holder");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->fields->Find("mood"), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(Holder))), entry);
    EXPECT_EQ(registry.Find("Nobody"), nullptr);

    engine::World world;
    auto& object = world.CreateObject("o");
    engine::Component& added = entry->add(object);
    // Equal pointers show that the component returned as its base type is a Holder attached to
    // this object.
    EXPECT_EQ(object.GetComponent<Holder>(), &added);
}

}  // namespace
