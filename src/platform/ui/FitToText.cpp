#include "platform/ui/FitToText.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

FW_REGISTER_COMPONENT(fw::FitToText)

namespace fw {

void FitToText::LateUpdate() {
    // Measuring lays the text out: done only when the text has changed.
    const Text* label = text.Get();
    if (label && _hasFitted && label->text == _fitted) return;
    Fit();
}

void FitToText::Fit() {
    const Text* label = text.Get();
    RectTransform* rect = GetComponent<RectTransform>();
    if (!label || !rect) return;
    rect->sizeDelta.x = std::max(label->preferredWidth() + padding, minWidth);
    _fitted = label->text;
    _hasFitted = true;
}

}  // namespace fw
