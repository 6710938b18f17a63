#pragma once
// Sizes a panel to the label inside it: each frame (LateUpdate, so after the label has been written)
// the width of the object's RectTransform becomes the label's preferred width plus `padding` (what the
// panel holds beside the text: its margins, an icon), and never less than `minWidth`. The height stays
// the designer's. Anchor the panel at one point of its parent (sizeDelta is then its width) and put
// its pivot on the side that must stay put: a panel at the right edge grows to the left.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace fw {

class FitToText final : public Behaviour {
public:
    Ref<Text> text;
    float padding = 0.0f;   // canvas units added to the text's width
    float minWidth = 0.0f;  // canvas units

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("text", &FitToText::text).Required()
            .Field("padding", &FitToText::padding)
            .Field("minWidth", &FitToText::minWidth);
    }

    void LateUpdate() override;
    // Sets the width now (the scene's layout at load, a test).
    void Fit();

private:
    std::string _fitted;
    bool _hasFitted = false;
};

}  // namespace fw
