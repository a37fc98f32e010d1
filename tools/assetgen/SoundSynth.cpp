/*
 * Runs one sox process per sound and counts those that fail. A caller gets the executable's path
 * from findSox and passes it to synthesize, which builds an argument vector with commandFor,
 * starts it with spawn and queues the process id. When the queue is full the oldest process is
 * awaited before the next one starts, and after the last sound the queue is drained, so the
 * returned count covers the whole list.
 */
#include "SoundSynth.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace assetgen {

namespace {

constexpr size_t kParallel = 8;  // sox is single-threaded; a few at once keeps the build short

// argv only borrows the characters of `args`, so `args` must outlive the call. posix_spawn does no
// PATH search: args[0] has to be a path to the executable, as findSox returns it.
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool waitOk(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so that case waits
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string SoundSynth::findSox() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/sox";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::vector<std::string> SoundSynth::commandFor(const std::string& sox, const SoundEntry& sound,
                                                const std::string& outPath) {
    // Mono keeps the pack small; 44.1 kHz is the lowest rate the "pluck" voice accepts. "-n" is
    // sox's null input for synthesis, given the same rate so no resampling step can clip.
    std::vector<std::string> args{sox, "-V1", "-D", "-r", "44100", "-c", "1", "-n", "-r", "44100", "-c", "1", outPath};
    args.insert(args.end(), sound.effects.begin(), sound.effects.end());
    return args;
}

int SoundSynth::synthesize(const std::string& sox, const std::vector<SoundEntry>& sounds, const std::string& outDir) {
    struct Job {
        pid_t pid;
        const SoundEntry* sound;
    };
    std::vector<Job> running;
    int failed = 0;
    auto finishOne = [&running, &failed]() {
        const Job job = running.front();
        running.erase(running.begin());
        // The pid test must come first: waitpid(-1) would wait for whichever child ends next and
        // take away another job's exit status.
        if (job.pid < 0 || !waitOk(job.pid)) {
            std::fprintf(stderr, "assetgen: sox failed for %s\n", job.sound->name.c_str());
            ++failed;
        }
    };
    for (const SoundEntry& sound : sounds) {
        const std::filesystem::path out = std::filesystem::path(outDir) / sound.name;
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        if (running.size() >= kParallel) finishOne();
        running.push_back({spawn(commandFor(sox, sound, out.string())), &sound});
    }
    while (!running.empty()) finishOne();
    return failed;
}

}  // namespace assetgen
