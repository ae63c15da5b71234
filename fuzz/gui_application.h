#pragma once

namespace velluno::fuzz {

// The one application object that widgets and pictures need, made at the
// first call on the offscreen platform (unless another one is chosen).
void ensure_gui_application();

} // namespace velluno::fuzz
