// Until the desktop screen exists, the program runs a short headless demo of the engine loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"

namespace {

class Countdown : public engine::Component {
public:
    void OnStart() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        for (int i = 3; i > 0; --i) {
            GetWorld().GetLog().Info("Painting starts in " + std::to_string(i));
            co_await engine::WaitSeconds(0.5f);
        }
        GetWorld().GetLog().Info("Ready to paint");
        GetWorld().RequestQuit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("fingerpaint: a finger-painting game for young children.\n"
                      "This build runs a short headless demo of the engine and exits.");
            return EXIT_SUCCESS;
        }
    }
    engine::World world;
    world.RegisterScene("Demo", [](engine::World& w) {
        w.CreateObject("Countdown").AddComponent<Countdown>();
    });
    world.LoadScene("Demo");
    engine::HeadlessRunner runner(world);
    for (int frame = 0; frame < 600 && !world.QuitRequested(); ++frame) {
        runner.Step();
    }
    world.Shutdown();
    return EXIT_SUCCESS;
}
