// assetgen: writes the stand-in asset pack (pictures, atlases, skeletons, particles, fonts,
// sounds) that the game uses wherever assets/ ships no file of the same name.
//   assetgen --out DIR --manifest FILE [--manifest FILE...] [--font TTF]
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Generator.h"
#include "Manifest.h"
#include "Painter.h"
#include "SoundSynth.h"
#include "TextPainter.h"

namespace {

struct Options {
    std::string outDir;
    std::vector<std::string> manifests;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Each known flag takes the next argument as its value, whatever it looks like. --manifest adds to
// the list, while a repeated --out or --font replaces the earlier value. An unknown flag, or a
// flag in last place without a value, makes the whole command line invalid.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue) {
            options.outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--manifest") && hasValue) {
            options.manifests.push_back(argv[++i]);
        } else if (!std::strcmp(argv[i], "--font") && hasValue) {
            options.font = argv[++i];
        } else {
            return false;
        }
    }
    return !options.outDir.empty() && !options.manifests.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: assetgen --out DIR --manifest FILE [--manifest FILE...] [--font TTF]\n");
        return 2;
    }
    assetgen::Manifest manifest;
    // All manifests are read before any output starts, so one that does not load ends the run with
    // no picture or sound written.
    for (const std::string& path : options.manifests) {
        std::string error;
        if (!manifest.load(path, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    int failed = 0;
    {
        // `text` is declared first and so destroyed last, after the painter built on it. The
        // enclosing block ends all three before IMG_Quit.
        assetgen::TextPainter text(options.font);
        if (!text.ok()) std::fprintf(stderr, "assetgen: text rendering unavailable; pictures get no labels\n");
        const assetgen::Painter painter(text);
        assetgen::Generator generator(painter, options.outDir);
        failed += generator.run(manifest);
    }
    IMG_Quit();

    const std::string sox = assetgen::SoundSynth::findSox();
    // A missing sox leaves `failed` alone, so the run can still end with 0.
    if (sox.empty()) {
        std::fprintf(stderr, "assetgen: warning: sox not found, no sounds written (the game plays silently)\n");
    } else {
        failed += assetgen::SoundSynth::synthesize(sox, manifest.sounds, options.outDir);
    }
    if (failed) std::fprintf(stderr, "assetgen: %d file(s) failed\n", failed);
    // Exit codes: 0 for success, 1 for a manifest or output failure, 2 for a bad command line.
    return failed ? 1 : 0;
}
