#pragma once
// The scene renderer: draws what the current world shows (render/DrawList.h
// gives the order) through a 2D backend, either into a window (made by
// window/GameWindow.h) or, with the software renderer, into pixels in memory
// that need no display. Pictures are copied to the backend once and reused
// while they live; a font's glyph atlas is copied again where it changed.
//
// What a caller must know: the world is drawn at the screen's size
// (Screen::SetSize), so an off-screen target should have that size; the
// window keeps the two equal. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace Hostrun {

class Camera;
class World;

class SceneRenderer {
public:
    // Software drawing into memory; null with the reason in `error` when the
    // backend cannot make one.
    static std::unique_ptr<SceneRenderer> Offscreen(int width, int height, std::string* error = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the world's frame, replacing what the target held; first the
    // cameras with target textures draw into theirs (RenderTexture::DrawAll).
    DrawStats Render(World& world);
    // Draws what one camera shows over what the target holds, at the
    // target's size (a render texture's drawing).
    DrawStats RenderCamera(World& world, const Camera& camera);
    int width() const;
    int height() const;
    // Off-screen only: a target of a new size (what it held is lost).
    bool Resize(int width, int height, std::string* error = nullptr);

    // The target's pixels, RGBA, rows from the top.
    bool ReadPixels(std::vector<uint8_t>& rgba, std::string* error = nullptr);
    // The target as a PNG file, written through a temporary file.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    // Pictures copied to the backend so far, and those it holds now.
    uint64_t textureUploads() const;
    size_t textureCount() const;

private:
    struct Impl;
    friend struct SceneRendererAccess;
    explicit SceneRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    DrawList list_;
};

// Writes RGBA pixels (rows from the top) as a PNG file, through a temporary
// file; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace Hostrun
