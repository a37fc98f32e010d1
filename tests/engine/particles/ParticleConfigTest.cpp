/*
 * Holds ParticleConfig::parse to its limits from both sides. Hand-written effects that each break
 * one limit must be refused with a message naming it, while the .plist files in the generated
 * assets folder must parse. Both tests print the parser's message when an expectation fails.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleConfig.h"

using eng::ParticleConfig;

TEST(ParticleConfigTest, EffectsBeyondItsLimitsAreRefusedNamingTheField) {
    struct Case {
        std::string json;
        // A fragment looked for inside the message, so the wording around it is free to change.
        const char* error;
    };
    const Case cases[] = {
        {std::string(131000, '['), "nested deeper than 16 levels"},
        {R"({"maxParticles": 2147483647})", "\"maxParticles\" must be a whole number 1..10000"},
        {R"({"maxParticles": 12.0})", "\"maxParticles\" must be a whole number 1..10000"},
        {R"({"life": 1e-9})", "\"life\" must be at least 0.001"},
        {R"({"speed": 1e30})", "\"speed\" must be a number within +-1000000"},
        {R"({"gravity": [0, 1e300]})", "\"gravity\" must be [x, y]"},
        {R"({"texture": "a\u0000b"})", "a text holds \\u0000"},
        {"{\"texture\":\"" + std::string(2u << 20, 'x') + "\"}", "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because two of the cases run to 131000 and to over two million.
        SCOPED_TRACE(c.json.substr(0, 40));
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(ParticleConfig::parse(c.json, config, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    ParticleConfig config;
    std::string error;
    // Both bounds are inclusive: exactly 10000 particles and a life of exactly 0.001 pass.
    EXPECT_TRUE(ParticleConfig::parse(R"({"maxParticles": 10000, "life": 0.001})", config, error)) << error;
    EXPECT_EQ(config.maxParticles, 10000);
}

TEST(ParticleConfigTest, EveryGeneratedEffectIsWithinTheLimits) {
    int checked = 0;
    const std::filesystem::path folder = std::filesystem::path(BUBBLE_GENERATED_ASSETS) / "new/particles";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".plist") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text, error;
        ASSERT_TRUE(eng::FileUtils::readFile(entry.path().string(), text, 1u << 20, &error)) << error;
        ParticleConfig config;
        EXPECT_TRUE(ParticleConfig::parse(text, config, error)) << error;
        ++checked;
    }
    // Without a least count, a folder holding no .plist would pass with nothing checked.
    EXPECT_GE(checked, 5);
}
