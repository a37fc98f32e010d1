/*
 * Copies the arguments of draw and clip calls into a list for their kind and appends a tag to the
 * shared calls list, the one place that keeps the order across kinds. beginFrame and endFrame
 * leave no trace, so draws pile up over several visits until a test clears the lists.
 */
#pragma once
#include <string>
#include <vector>
#include "engine/render/Renderer.h"

// Keeps every call, in order, for tests that check what a node tree draws.
class RecordingRenderer : public eng::Renderer {
public:
    struct TextureCall {
        // Stored as a bare pointer, without a retain: compare it only while the texture lives.
        eng::Texture2D* texture;
        eng::Rect source;
        bool rotated;
        eng::Quad quad;
        eng::Color4B color;
    };

    void beginFrame(const eng::Color4B&) override {}
    void endFrame() override {}
    void drawTexture(eng::Texture2D* texture, const eng::Rect& source, bool rotated, const eng::Quad& quad,
                     const eng::Color4B& color) override {
        textures.push_back({texture, source, rotated, quad, color});
        calls.push_back("texture");
    }
    void drawSolid(const eng::Quad& quad, const eng::Color4B& color) override {
        solids.push_back({quad, color});
        calls.push_back("solid");
    }
    void drawText(const eng::TextDraw& text) override {
        texts.push_back(text);
        calls.push_back("text");
    }
    void pushClip(const eng::Quad& quad) override {
        clips.push_back(quad);
        calls.push_back("push");
    }
    void popClip() override { calls.push_back("pop"); }

    std::vector<TextureCall> textures;
    std::vector<std::pair<eng::Quad, eng::Color4B>> solids;
    std::vector<eng::TextDraw> texts;
    std::vector<eng::Quad> clips;
    std::vector<std::string> calls;
};
