// What the control kinds' tests share: a canvas that records what a paint
// routine draws, a fixture holding the setup window's live state, and the
// pointer events the tests send.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/setup_window.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/kinds.h"
#include "platform/window_state.h"

namespace app::controls_test {

using namespace platform;

// Records what a paint routine draws.
class RecordingCanvas final : public Canvas {
 public:
  struct Call {
    std::string what;  // "fill" or "text"
    Rect area;
    Colour colour;
    std::string text;
    TextLayout layout;
    std::vector<std::uint32_t> pixels;  // "image", "pixels": what was drawn
  };
  // An image that keeps a copy of its pixels.
  struct RecordedImage final : CanvasImage {
    explicit RecordedImage(const PixelView& view)
        : width_(view.width), height_(view.height), pixels(view.pixels.begin(), view.pixels.end()) {}
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    std::int32_t width_, height_;
    std::vector<std::uint32_t> pixels;
  };
  RecordingCanvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void fill(const Rect& area, Colour colour) override { calls.push_back({"fill", area, colour, {}, {}, {}}); }
  void drawText(const Rect& area, std::string_view text, Colour colour, const TextLayout& layout) override {
    calls.push_back({"text", area, colour, std::string(text), layout, {}});
  }
  // A font whose every byte is half an em wide, at 11 pixels unless asked.
  std::int32_t textSize() override { return 11; }
  std::int32_t textWidth(std::string_view text, std::int32_t size) override {
    return static_cast<std::int32_t>(text.size()) * (size > 0 ? size : 11) / 2;
  }
  std::int32_t lineHeight(std::int32_t size) override { return (size > 0 ? size : 11) + 2; }
  Colour systemColour(SystemColour) override { return rgb(1, 2, 3); }
  std::unique_ptr<CanvasImage> makeImage(const PixelView& pixels) override {
    ++imagesMade;
    return std::make_unique<RecordedImage>(pixels);
  }
  void drawImage(const CanvasImage& image, std::int32_t x, std::int32_t y) override {
    const auto& recorded = static_cast<const RecordedImage&>(image);
    calls.push_back({"image", {x, y, image.width(), image.height()}, 0, {}, {}, recorded.pixels});
  }
  void drawPixels(const PixelView& pixels, const Rect& area) override {
    calls.push_back({"pixels", area, 0, {}, {}, {pixels.pixels.begin(), pixels.pixels.end()}});
  }
  std::vector<Call> calls;
  int imagesMade = 0;

 private:
  std::int32_t width_, height_;
};

class ControlsTest : public ::testing::Test {
 protected:
  ElementState& element(std::uint32_t id) { return *state_.find(id); }
  WindowState state_{setupWindow()};
};

inline InputEvent pointer(InputType type, bool inside, bool left = false) {
  return {type, inside, left, left, Key::kOther};
}

}  // namespace app::controls_test
