/*
 * Finds the folder for exported pictures and writes a picture file into a folder.
 * PictureExportFolder relies on XdgPicturesFolder, which runs a helper program and reads its
 * answer through a pipe; a failure there comes back as nullopt and leads to the fallback folder.
 * WritePictureExport stands apart: it takes whatever folder it is given and reports a failed step
 * through `error`.
 */
#include "engine/backends/sdl/picture_export.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace engine {

std::optional<std::filesystem::path> XdgPicturesFolder() {
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
    return std::nullopt;
#else
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; its two original descriptors are
    // then surplus and are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char program[] = "xdg-user-dir";
    char argument[] = "PICTURES";
    char* argv[] = {program, argument, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the reading starts: while it is open,
    // read() would never report end of file and the loop would hang.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[512];
        ssize_t got = 0;
        // A path is short: anything past 4 KiB is not one.
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 && output.size() < 4096) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    // Waiting also reaps the child, so no zombie stays behind. A non-zero exit status counts as no
    // answer, whatever was printed.
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    // The empty test comes first because front() needs a character. A size of 4096 or more means
    // reading may have stopped early, and a newline left inside means more than one line.
    if (output.empty() || output.size() >= 4096 || output.find('\n') != std::string::npos ||
        output.front() != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(output);
#endif
}

std::filesystem::path PictureExportFolder() {
    const char* home = std::getenv("HOME");
    // A HOME that is unset or relative is not used; /tmp stands in for it.
    const std::filesystem::path homeFolder = home != nullptr && home[0] == '/' ? home : "/tmp";
    std::optional<std::filesystem::path> pictures = XdgPicturesFolder();
    // Without a pictures folder of its own, xdg-user-dir names the home folder itself.
    if (!pictures || *pictures == homeFolder) {
        pictures = homeFolder / "Pictures";
    }
    return *pictures / "Fingerpaint";
}

std::optional<std::filesystem::path> WritePictureExport(const std::filesystem::path& folder,
                                                        std::string_view fileName,
                                                        std::span<const std::uint8_t> png,
                                                        std::string& error) {
    const std::filesystem::path name(fileName);
    // A name such as "a/b.png" has a parent path and is refused before anything is created.
    if (fileName.empty() || name.has_parent_path() || name.filename() != name) {
        error = "'" + std::string(fileName) + "' is not a plain file name";
        return std::nullopt;
    }
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot make " + folder.string() + ": " + code.message();
        return std::nullopt;
    }
    const std::filesystem::path target = folder / name;
    // The temporary file sits beside the target so that the rename stays within one folder:
    // "cat.png" is first written as ".cat.png.partial".
    const std::filesystem::path temporary = folder / ("." + name.string() + ".partial");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // Flushing pushes out buffered bytes, so a full disk shows in the stream state before the
        // rename. A file that could not be opened is caught by the same test.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, code);
            error = "cannot write " + temporary.string();
            return std::nullopt;
        }
    }
    std::filesystem::rename(temporary, target, code);
    if (code) {
        std::filesystem::remove(temporary, code);
        error = "cannot write " + target.string() + ": " + code.message();
        return std::nullopt;
    }
    return target;
}

}  // namespace engine
