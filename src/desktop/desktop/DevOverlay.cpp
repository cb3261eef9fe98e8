/*
 * Draws four ImGui windows over the running game: the object tree, the static values, the stored
 * progress and a frame-time graph. Draw reads the live engine, statics and store on each call.
 * Edits in the tree or to a static go straight to the game, while progress is only displayed.
 * RecordFrame fills the ring buffer behind the graph even while the overlay is hidden, so history
 * is ready when it opens. Draw must run inside a begun ImGui frame.
 */
#include "desktop/DevOverlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <typeinfo>
#include <variant>

#include "app/Presenter.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {

namespace {

constexpr const char* kTypeNames[] = {"?", "int", "float", "string"};

}  // namespace

void DevOverlay::RecordFrame(float ms) {
    // next_ is the slot to overwrite. With 4 slots, the fifth frame would replace slot 0 and leave
    // next_ at 1, by then the oldest entry.
    frames_[next_] = ms;
    next_ = (next_ + 1) % frames_.size();
    recorded_ = std::min(recorded_ + 1, frames_.size());
}

void DevOverlay::Draw(std::size_t drawCalls) {
    if (!shown_) return;
    DrawScene();
    DrawStatics();
    DrawProgress();
    DrawFrames(drawCalls);
}

void DevOverlay::DrawObject(cl::GameObject& obj) {
    // Every row reuses the same widget labels, so the object's address keeps their ids apart even
    // when names repeat.
    ImGui::PushID(&obj);
    bool active = obj.activeSelf();
    // The checkbox edits a copy, so SetActive runs only on a click.
    if (ImGui::Checkbox("##active", &active)) obj.SetActive(active);
    ImGui::SameLine();
    const ImGuiTreeNodeFlags flags =
        ImGuiTreeNodeFlags_OpenOnArrow |
        (obj.children().empty() && obj.components().empty() ? ImGuiTreeNodeFlags_Leaf : ImGuiTreeNodeFlags_None);
    // The click is handled before this test, so it and the one below agree and the colour push and
    // pop stay balanced.
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx("##node", flags, "%s", obj.name.c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    if (open) {
        const cl::Vec3 p = obj.transform().position();
        ImGui::TextDisabled("at (%.2f, %.2f, %.2f)  tag %s", p.x, p.y, p.z, obj.tag.c_str());
        for (const auto& c : obj.components()) {
            ImGui::PushID(c.get());
            bool enabled = c->enabled();
            if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
            ImGui::SameLine();
            const std::string_view name = c->typeName();
            // A component without a type name shows its RTTI name, whose spelling depends on the
            // compiler.
            if (name.empty())
                ImGui::TextUnformatted(typeid(*c).name());
            else
                ImGui::TextUnformatted(name.data(), name.data() + name.size());
            ImGui::PopID();
        }
        for (cl::GameObject* child : obj.children()) DrawObject(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DevOverlay::DrawScene() {
    cl::Engine& engine = app_.engine();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 520}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("scene %d, %zu objects, %zu components", engine.sceneIndex(), engine.objects().size(),
                    engine.components().size());
        ImGui::Separator();
        // Only roots start here; DrawObject recurses into their children.
        for (const auto& o : engine.objects())
            if (!o->parent() && !o->destroyed()) DrawObject(*o);
    }
    // ImGui requires End even when Begin returns false, unlike EndTable, which is called only
    // after a successful BeginTable.
    ImGui::End();
}

void DevOverlay::DrawStatics() {
    ImGui::SetNextWindowPos({380, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({330, 300}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Statics")) {
        ImGui::PushItemWidth(110);
        for (const cl::StaticValue& s : app_.statics()) {
            const char* label = s.name.c_str();
            // Each alternative is a pointer, so the widget writes the game's variable directly.
            // Types other than bool and int fall to DragFloat, where 20 pixels of drag change the
            // value by 1.0.
            std::visit(
                [label](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, bool>)
                        ImGui::Checkbox(label, p);
                    else if constexpr (std::is_same_v<T, int>)
                        ImGui::InputInt(label, p);
                    else
                        ImGui::DragFloat(label, p, 0.05f);
                },
                s.value);
        }
        ImGui::PopItemWidth();
    }
    ImGui::End();
}

void DevOverlay::DrawProgress() {
    ImGui::SetNextWindowPos({380, 320}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({330, 210}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Progress")) {
        if (ImGui::BeginTable("keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY)) {
            ImGui::TableSetupColumn("key");
            ImGui::TableSetupColumn("type");
            ImGui::TableSetupColumn("value");
            ImGui::TableHeadersRow();
            for (const auto& e : app_.store().All()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.key.c_str());
                ImGui::TableNextColumn();
                // A type outside 1 to 3 shows "?": 2 gives "float", 7 gives "?".
                ImGui::TextUnformatted(kTypeNames[e.type >= 1 && e.type <= 3 ? e.type : 0]);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.value.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

void DevOverlay::DrawFrames(std::size_t drawCalls) {
    ImGui::SetNextWindowPos({720, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({340, 150}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame time")) {
        float worst = 0.0f, sum = 0.0f;
        // Until the buffer fills, only the first recorded_ slots hold frames.
        for (std::size_t i = 0; i < recorded_; ++i) {
            worst = std::max(worst, frames_[i]);
            sum += frames_[i];
        }
        const float mean = recorded_ ? sum / static_cast<float>(recorded_) : 0.0f;
        ImGui::Text("mean %.2f ms, worst %.2f ms", mean, worst);
        // The plot starts at the oldest frame: slot 0 until the buffer is full, next_ afterwards.
        const int offset = static_cast<int>(recorded_ < frames_.size() ? 0 : next_);
        // The fixed scale keeps heights comparable between frames: 17 ms sits halfway up.
        ImGui::PlotLines("##frames", frames_.data(), static_cast<int>(recorded_), offset, nullptr, 0.0f, 34.0f,
                         {-1, 70});
        ImGui::Text("%zu draw calls, time scale %.2f", drawCalls, app_.engine().timeScale());
    }
    ImGui::End();
}

}  // namespace coachline
