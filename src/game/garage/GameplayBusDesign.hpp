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

    cl::Ref<cl::GameObject> LogoObject;        // carries the bus logo; hidden in the scene until a logo is owned
    cl::Ref<cl::SpriteRenderer> logoRenderer;  // the logo picture
    std::vector<cl::Sprite*> logos;            // the same five logo pictures as the garage's, in the same order
    std::vector<cl::Sprite*> tyres;            // the same tyre pictures as the garage's, in the same order
    std::vector<cl::Ref<cl::SpriteRenderer>> tyreRenderer;  // the wheels' tyre renderers
    std::vector<cl::Sprite*> rims;                          // the same rim pictures as the garage's, in the same order
    std::vector<cl::Ref<cl::SpriteRenderer>> rimRenderer;   // the wheels' rim renderers
    // The five design pack objects of this bus, hidden in the scene; element k-1 is pack k.
    std::vector<cl::Ref<cl::GameObject>> Personalize;

    void Start() override;
    static void Describe(cl::TypeBuilder<GameplayBusDesign>& t);

private:
    // The saved picture, or picture 0 (with a log line) when the save names none of them.
    cl::Sprite* Saved(const char* key, const std::vector<cl::Sprite*>& pictures);
};

}  // namespace coachline
