/*
 * Reorders drawing into two splitter channels so that shapes and textured things batch separately.
 * Calls run Begin, then pairs of Shapes/ShapesDone or Textured/TexturedDone, then End. Only
 * textured bounds are recorded, because textured things are merged above the layer's shapes
 * anyway.
 */
#include "desktop/UiLayers.hpp"

#include <algorithm>
#include <cfloat>

namespace coachline {

namespace {

constexpr int kShapes = 0;
constexpr int kTextured = 1;

// Strict comparisons: boxes that merely share an edge do not overlap and need no new layer.
bool Overlap(const ImVec4& a, const ImVec2& lo, const ImVec2& hi) {
    return a.x < hi.x && lo.x < a.z && a.y < hi.y && lo.y < a.w;
}

}  // namespace

void UiLayers::Begin(ImDrawList& list, ImTextureID plain) {
    list_ = &list;
    plain_ = plain;
    covered_.clear();
    splitter_.Split(list_, 2);
}

// Merging fixes the order of what was drawn so far, so the new layer lies wholly above it.
void UiLayers::NewLayer() {
    splitter_.Merge(list_);
    splitter_.Split(list_, 2);
    covered_.clear();
}

void UiLayers::Shapes(const ImVec2& lo, const ImVec2& hi) {
    if (std::any_of(covered_.begin(), covered_.end(), [&](const ImVec4& r) { return Overlap(r, lo, hi); }))
        NewLayer();
    splitter_.SetCurrentChannel(list_, kShapes);
    list_->PushTextureID(plain_);
}

void UiLayers::ShapesDone() { list_->PopTextureID(); }

void UiLayers::Textured() {
    splitter_.SetCurrentChannel(list_, kTextured);
    texturedFrom_ = list_->VtxBuffer.Size;
}

void UiLayers::TexturedDone() {
    // Nothing was added, and the inverted box must not be recorded.
    if (list_->VtxBuffer.Size == texturedFrom_) return;
    ImVec4 box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int i = texturedFrom_; i < list_->VtxBuffer.Size; ++i) {
        const ImVec2& p = list_->VtxBuffer[i].pos;
        box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
    }
    covered_.push_back(box);
}

void UiLayers::End() {
    splitter_.Merge(list_);
    list_ = nullptr;
}

}  // namespace coachline
