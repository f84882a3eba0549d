/*
 * Turns a text component into textured quads for the canvas's draw list. Each recording first
 * refreshes keyed text for the current language, then builds a request in target pixels and asks
 * the text system for a picture only when the request, the language or the kept picture calls for
 * it. Shadow and outline copies are recorded before the text itself, so they lie behind it. The
 * kept picture, request and language carry over between frames.
 */
#include "engine/ui/Text.hpp"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace eng::ui {

void Text::Describe(TypeBuilder<Text>& t) {
  t.baseField<Graphic>("color", &Graphic::color);
  t.baseField<Graphic>("raycastTarget", &Graphic::raycastTarget);
  t.field("text", &Text::text);
  t.field("key", &Text::key);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("horizontalOverflow", &Text::horizontalOverflow);
  t.field("verticalOverflow", &Text::verticalOverflow);
  t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  t.field("resizeTextMinSize", &Text::resizeTextMinSize);
  t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("fontStyle", &Text::fontStyle);
}

TextRequest Text::request(float canvasScale, Vec2 size) const {
  TextRequest r;
  r.text = text;
  r.fontSize = static_cast<float>(fontSize);
  r.pixelScale = canvasScale;
  r.boxWidth = std::round(size.x * canvasScale);
  r.boxHeight = std::round(size.y * canvasScale);
  // The anchors run row by row, so the remainder by 3 is the column and the quotient the row:
  // MiddleRight is 5, giving column 2 and row 1.
  int column = static_cast<int>(alignment) % 3;
  r.align = column == 0 ? LineAlign::Left : column == 1 ? LineAlign::Center : LineAlign::Right;
  r.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  r.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  r.bestFit = resizeTextForBestFit;
  r.minSize = resizeTextMinSize;
  r.maxSize = resizeTextMaxSize;
  r.lineSpacing = lineSpacing;
  r.bold = fontStyle == FontStyle::Bold;
  return r;
}

void Text::applyKey() {
  if (key.empty()) return;
  const std::string& lang = TextSystem::of(gameObject()->world()).lang();
  if (keyLang_ == lang) return;
  // A text the code has set since (a count, a message) stays the code's.
  const bool codeSetIt = !keyLang_.empty() && text != keyText_;
  keyLang_ = lang;
  if (codeSetIt) return;
  if (std::optional<std::string> found = TextSystem::translate(lang, key)) text = std::move(*found);
  keyText_ = text;
}

void Text::record(const GraphicContext& ctx) {
  applyKey();
  if (text.empty()) {
    rendered_.reset();
    return;
  }
  // The object's own scale apart from the canvas's: scaleX 3 on a canvasScale of 2 gives ux 1.5.
  // Glyphs are set at the canvas scale and the quad is stretched by ux, so a 300 pixel wide rect
  // asks for a 200 pixel box.
  float ux = ctx.canvasScale > 0 ? ctx.scaleX / ctx.canvasScale : 1, uy = ctx.canvasScale > 0 ? ctx.scaleY / ctx.canvasScale : 1;
  if (ux <= 0.001f || uy <= 0.001f) return;
  TextSystem& ts = TextSystem::of(gameObject()->world());
  Vec2 size{ctx.screen.w / ux / ctx.canvasScale, ctx.screen.h / uy / ctx.canvasScale};
  TextRequest req = request(ctx.canvasScale, size);
  if (!rendered_ || !(req == last_) || lastLang_ != ts.lang() || (rendered_->texture == 0 && rendered_->width > 0)) {
    auto next = ts.render(req);
    // A new picture must raise the epoch, because the screen drawer takes equal draw lists with an
    // equal epoch for a still screen.
    if (next != rendered_) ++ctx.graphics->textureEpoch;
    rendered_ = std::move(next);
    last_ = req;
    lastLang_ = ts.lang();
  }
  if (!rendered_ || !rendered_->texture) return;
  Color tint = drawColor(ctx.alpha);
  if (tint.a <= 0.002f) return;
  float bw = rendered_->width * ux, bh = rendered_->height * uy;
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float x = column == 0 ? ctx.screen.x : column == 1 ? ctx.screen.x + (ctx.screen.w - bw) / 2 : ctx.screen.x + ctx.screen.w - bw;
  float y = row == 0 ? ctx.screen.y : row == 1 ? ctx.screen.y + (ctx.screen.h - bh) / 2 : ctx.screen.y + ctx.screen.h - bh;
  // Only unscaled text snaps to whole pixels, which keeps its glyphs sharp.
  if (ux == 1 && uy == 1) {
    x = std::round(x);
    y = std::round(y);
  }
  QuadDraw q;
  q.texture = rendered_->texture;
  q.src = {0, 0, float(rendered_->width), float(rendered_->height)};
  q.dst = {x, y, bw, bh};
  q.angle = ctx.angle;
  q.center = {bw / 2, bh / 2};
  for (auto* s : gameObject()->GetComponents<Shadow>()) {
    if (!s->enabled()) continue;
    Color sc = s->effectColor;
    sc.a *= tint.a;
    // effectDistance has y up and the screen y down, hence the minus.
    float dx = s->effectDistance.x * ctx.scaleX, dy = -s->effectDistance.y * ctx.scaleY;
    QuadDraw sq = q;
    sq.tint = sc;
    if (dynamic_cast<Outline*>(s)) {
      // An outline is four copies, one towards each diagonal.
      for (auto [ox, oy] : {std::pair{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}}) {
        sq.dst.x = q.dst.x + ox;
        sq.dst.y = q.dst.y + oy;
        ctx.out->quad(sq);
      }
    } else {
      sq.dst.x += dx;
      sq.dst.y += dy;
      ctx.out->quad(sq);
    }
  }
  q.tint = tint;
  ctx.out->quad(q);
}

void Shadow::Describe(TypeBuilder<Shadow>& t) {
  t.field("effectColor", &Shadow::effectColor);
  t.field("effectDistance", &Shadow::effectDistance);
}
void Outline::Describe(TypeBuilder<Outline>& t) {
  t.baseField<Shadow>("effectColor", &Shadow::effectColor);
  t.baseField<Shadow>("effectDistance", &Shadow::effectDistance);
}

ENG_COMPONENT(Text)
ENG_COMPONENT(Shadow)
ENG_COMPONENT(Outline)

}  // namespace eng::ui
