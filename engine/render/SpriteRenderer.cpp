/*
 * Binds each public data member of the sprite layer to a field name through the type builder, then
 * passes the class to the component macro.
 */
#include "engine/render/SpriteRenderer.hpp"

namespace eng {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("drawMode", &SpriteRenderer::drawMode);
  t.field("size", &SpriteRenderer::size);
  t.field("sortingOrder", &SpriteRenderer::sortingOrder);
  t.field("flipX", &SpriteRenderer::flipX);
  t.field("flipY", &SpriteRenderer::flipY);
}

ENG_COMPONENT(SpriteRenderer)

}  // namespace eng
