// The fixed captions of the window, drawn when the program was built (see baked_caption.h).
#pragma once

#include "baked_caption.h"

#include <span>

namespace norvane::ui::baked {

std::span<const BakedCaption> Captions();

} // namespace norvane::ui::baked
