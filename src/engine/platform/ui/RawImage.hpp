#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace cl {

// Shows a whole texture in its rect: a file's or one made at run time (a picked picture).
class RawImage : public Component {
public:
    static constexpr const char* TypeName = "RawImage";
    Texture* texture = nullptr;
    Color32 color{255, 255, 255, 255};
    static void Describe(TypeBuilder<RawImage>& t);
};

}  // namespace cl
