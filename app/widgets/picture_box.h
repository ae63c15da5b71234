#pragma once

class QImage;
class QLabel;

namespace velluno {

// Puts a decoded picture into a picture box, stretched to the box; a null
// picture leaves the box without one.
void show_picture(QLabel* box, const QImage& picture);

} // namespace velluno
