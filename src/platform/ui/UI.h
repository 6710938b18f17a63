#pragma once
// The user interface, and the table of contents of platform/ui:
//
//   Canvas                the root of a UI tree: drawn over the screen, or placed in the world
//   RectTransform         a rectangle anchored in its parent's rectangle (beside the object's Transform)
//   RectTransformUtility  screen point <-> rectangle conversions and hit tests
//   Graphic               the base of what a canvas draws and hit-tests: a colour and a raycast flag
//   Image                 a sprite or a plain colour, whole or filled (bars, radial timers)
//   Text                  a label in DejaVu Sans, laid out in its rectangle by one of nine anchors
//   Font                  the font and its glyph atlases (engine-internal to Text)
//   Outline               an outline in one colour around a graphic (labels over the world)
//   CanvasGroup           fades a part of a tree as one, touches unchanged
//   FitToText             sizes a panel to the label in it
//   PointerEvents         the pointer handler interfaces and PointerEventData
//   EventSystem           routes the first touch to the top-most raycast target (Input stage, after Input)
//   Button                a control that fires its bound calls when tapped
//
// Units. An overlay canvas measures its tree in canvas units of a 1080 x 1920 portrait reference screen
// and is scaled to the real screen (Canvas.h). Its world space is the screen in pixels, origin at the
// bottom-left, like the mainstream engines', so a UI element's world position is where it shows.
// A world-space canvas is a flat object in the level; its elements project through the camera that
// draws the view (Camera::drawing()).
//
// Layout and hit testing are plain arithmetic and work headless; drawing goes through the renderer's
// overlay and happens only while a GL context is attached.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
