// Operations bound once with their whole parameter list, called with one argument (bindings,
// messages) or with a whole list (scripts).
#include "engine/core/operations.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "support/world_fixture.hpp"

namespace test_operations {
enum class Shade : std::int32_t { Light = 0, Dark = 1 };
}  // namespace test_operations

// An explicit specialization must be declared before its first use, which here is the binding of
// Brush in Painter. The names live in one static object, so its address identifies the enum and a
// test can compare pointers.
template <>
const engine::EnumNames& engine::EnumNamesOf<test_operations::Shade>() {
    static const EnumNames names{{{"Light", 0}, {"Dark", 1}}};
    return names;
}

namespace {

using engine::Argument;
using test_operations::Shade;

// Records each call as text.
class Painter : public engine::Component {
  public:
    std::vector<std::string> calls;

    void Clear() { calls.push_back("Clear"); }
    void Dot(int at) { calls.push_back("Dot " + std::to_string(at)); }
    void Dot(int x, int y) {
        calls.push_back("Dot " + std::to_string(x) + "," + std::to_string(y));
    }
    // The returned flag tells whether a texture was passed; it travels back to the caller as the
    // answer of the operation.
    bool Brush(engine::TextureHandle image, Shade shade, float size, engine::ColorF colour) {
        calls.push_back("Brush " + std::string(image ? "image" : "none") + " " +
                        std::to_string(static_cast<int>(shade)) + " " + std::to_string(size) + " " +
                        std::to_string(colour.g));
        return image != nullptr;
    }
    int Count() const { return static_cast<int>(calls.size()); }

    // The table is built on the first call and shared by all Painters, which works because it
    // holds member pointers and no instance. The casts pick one overload of Dot each. The values
    // after &Painter::Brush are defaults for its last two parameters: size 2.5 and a colour whose
    // green is 1.
    const engine::OperationTable& Operations() const override {
        static const auto table =
            engine::Operations<Painter>()
                .Add("Clear", &Painter::Clear)
                .Add("Dot", static_cast<void (Painter::*)(int)>(&Painter::Dot))
                .Add("Dot", static_cast<void (Painter::*)(int, int)>(&Painter::Dot))
                .Add("Brush", &Painter::Brush, 2.5f, engine::ColorF{0, 1, 0, 1})
                .Add("Count", &Painter::Count)
                .Build();
        return table;
    }
};

class OperationsTest : public fp::test::WorldTest {
  protected:
    // The base class has already constructed world when this initialiser runs.
    Painter& painter = world.CreateObject("Painter").AddComponent<Painter>();
};

TEST_F(OperationsTest, AnOperationTakesItsWholeListWithDefaultsForTheLastParameters) {
    const engine::OperationTable& table = painter.Operations();
    // Brush has four parameters and two defaults, so it accepts two to four arguments, and a
    // search for two finds it.
    const engine::Operation* brush = table.Find("Brush", 2);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->MinimumArguments(), 2u);
    EXPECT_EQ(brush->MaximumArguments(), 4u);
    EXPECT_EQ(brush->parameters[1].enumNames, &engine::EnumNamesOf<Shade>());

    // When fits is false, call is unused: the operation must not have run at all.
    struct Case {
        const char* name;
        std::vector<Argument> arguments;
        bool fits;
        const char* call;
    };
    const auto image = engine::MakeTexture(1, 1);
    // Plain integers stand in for other kinds here: 1 arrives as Shade::Dark and 7 as the float
    // 7.000000. The second case overrides the size but still takes the default colour, hence the
    // green of 1.000000.
    const std::vector<Case> cases = {
        {"both defaults", {image, 1}, true, "Brush image 1 2.500000 1.000000"},
        {"one default", {image, 0, 7}, true, "Brush image 0 7.000000 1.000000"},
        {"no default",
         {engine::TextureHandle(), 1, 3.0f, engine::ColorF{0, 0.5f, 0, 1}},
         true,
         "Brush none 1 3.000000 0.500000"},
        {"too few", {image}, false, ""},
        {"too many", {image, 1, 2.0f, engine::ColorF{}, true}, false, ""},
        {"a text for the texture", {std::string("brush.png"), 1}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The painter is shared by all cases, so the record has to be emptied before each one.
        painter.calls.clear();
        const engine::OperationResult result = brush->invoke(painter, c.arguments);
        EXPECT_EQ(result.argumentMismatch, !c.fits);
        if (c.fits) {
            ASSERT_EQ(painter.calls.size(), 1u);
            EXPECT_EQ(painter.calls[0], c.call);
            ASSERT_TRUE(std::holds_alternative<bool>(result.answer));
            // Reading the first argument as a texture is valid only in this branch; in the case
            // that passes a text, std::get would throw.
            EXPECT_EQ(std::get<bool>(result.answer),
                      std::get<engine::TextureHandle>(c.arguments[0]) != nullptr);
        } else {
            EXPECT_TRUE(painter.calls.empty());
        }
    }
}

// Overloads share a name and are told apart by how many arguments they take, so a search needs
// both; a count that no overload accepts gives null.
TEST_F(OperationsTest, ANameBoundForSeveralCountsIsFoundByTheCount) {
    const engine::OperationTable& table = painter.Operations();
    EXPECT_EQ(table.FindAll("Dot").size(), 2u);
    const std::vector<Argument> one{5};
    const std::vector<Argument> two{3, 4};
    table.Find("Dot", 1)->invoke(painter, one);
    table.Find("Dot", 2)->invoke(painter, two);
    EXPECT_EQ(table.Find("Dot", 3), nullptr);
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"Dot 5", "Dot 3,4"}));

    engine::OperationTable twice;
    twice.Add("Dot", *table.Find("Dot", 1));
    // A name may repeat in a table, but not with the same argument count, since Find could not
    // choose between them. The two-argument form added below is therefore accepted.
    EXPECT_THROW(twice.Add("Dot", *table.Find("Dot", 1)), std::logic_error);
    EXPECT_NO_THROW(twice.Add("Dot", *table.Find("Dot", 2)));
}

TEST_F(OperationsTest, BindingsAndMessagesCallWithOneArgumentOrNone) {
    // An operation without parameters drops the argument it is given and still runs.
    EXPECT_TRUE(painter.Invoke("Clear", std::string("ignored")));
    EXPECT_TRUE(painter.Invoke("Dot", 9));  // the first binding of the name
    // The result is the number of components that ran the operation, not what Count returned: two
    // calls are recorded by now, yet the answer is 1.
    EXPECT_EQ(painter.Object().SendMessage("Count"), 1);
    EXPECT_FALSE(painter.Invoke("Dot", true)) << "a flag for an integer";
    EXPECT_FALSE(painter.Invoke("Dot")) << "no argument for a parameter without a default";
    // Neither refused call left a trace, and Count does not record itself.
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"Clear", "Dot 9"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Operation 'Dot' takes integer, not bool"), 1);
}

}  // namespace
