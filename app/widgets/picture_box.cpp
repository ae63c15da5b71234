#include "app/widgets/picture_box.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace velluno {

void show_picture(QLabel* box, const QImage& picture) {
    if (picture.isNull()) {
        box->clear();
        return;
    }
    box->setScaledContents(true);
    box->setPixmap(QPixmap::fromImage(picture));
}

} // namespace velluno
