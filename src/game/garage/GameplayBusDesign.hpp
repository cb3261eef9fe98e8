#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// Dresses the level's bus with the tyres, rims, design packs and logo saved in the garage.
class GameplayBusDesign : public cl::Component {
public:
    static constexpr const char* TypeName = "GameplayBusDesign";

    cl::Ref<cl::GameObject> LogoObject;
    cl::Ref<cl::SpriteRenderer> logoRenderer;
    std::vector<cl::Sprite*> logos;
    std::vector<cl::Sprite*> tyres;
    std::vector<cl::Ref<cl::SpriteRenderer>> tyreRenderer;
    std::vector<cl::Sprite*> rims;
    std::vector<cl::Ref<cl::SpriteRenderer>> rimRenderer;
    std::vector<cl::Ref<cl::GameObject>> Personalize;

    void Start() override;
    static void Describe(cl::TypeBuilder<GameplayBusDesign>& t);

private:
    // The saved picture, or picture 0 (with a log line) when the save names none of them.
    cl::Sprite* Saved(const char* key, const std::vector<cl::Sprite*>& pictures);
};

}  // namespace coachline
