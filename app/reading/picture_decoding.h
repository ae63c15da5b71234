#pragma once

#include "text/text_types.h"

#include <QImage>

namespace velluno {

// The picture encoded in `bytes`, decoded off the window thread; a null
// picture for bytes that are refused or do not decode. Only the formats the
// web serves pictures in are read (PNG, JPEG, GIF, WebP). A picture wider or
// taller than kMaxPictureSide is refused before any pixel is decoded, whatever
// its header claims: the size the reader reports, a GIF's logical screen
// (which the decoder paints the first frame onto) and the decoded picture
// itself are all held to the bound, and the reader allocates no more than one
// bounded picture.
QImage decode_picture(const Bytes& bytes);

// Avatars and covers are a few hundred pixels; 4096 × 4096 in 32-bit colour is
// 64 MiB, which is also the most the reader may allocate for one picture.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kMaxPictureMegabytes = 64;

} // namespace velluno
