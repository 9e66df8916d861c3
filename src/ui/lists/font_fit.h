#pragma once
// The one way a text that would not fit its place is made to fit: drawn smaller, then
// narrower, down to half its width; the place keeps its size. The grid's numbers and
// captions (number_fit.h) and every other text of the interface (ui/runtime/text_fit.h) go
// through here, each with what fitting means for it: a number as if every digit were the
// widest, so that none is cut; a caption as laid out in its place, its lines included.

#include "drawing/layout_key.h"

#include <QFont>

#include <functional>

namespace font_fit {

using Fits = std::function<bool(const QFont&)>;

// `font` made smaller (down to 5 points, or 7 pixels), then narrower (down to half its
// width), until `fits` takes it or it can go no further.
QFont narrowedUntil(QFont font, const Fits& fits);

// The font of `key` when `fits` takes it, else narrowedUntil's. The answer is kept for the
// program's life under `key`, which holds all that `fits` reads (the text or its shape, the
// room, the resolution...) and, in its kind, which caller asks, so that two callers that
// fit texts in their own ways never share an answer.
QFont fitted(const TextLayoutKey& key, const Fits& fits);

} // namespace font_fit
