// Picture bytes into a picture box, as an avatar or a cover arrives: the
// whole input is the picture. Whatever the bytes claim, the box never holds a
// picture beyond the bound.

#include "app/reading/picture_decoding.h"
#include "app/widgets/picture_box.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/gui_application.h"

#include <QLabel>
#include <QPixmap>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velluno::fuzz::ensure_gui_application();
    QLabel box;
    velluno::show_picture(&box, velluno::decode_picture(velluno::Bytes(data, data + size)));
    const QSize shown = box.pixmap().size();
    if (shown.width() > velluno::kMaxPictureSide || shown.height() > velluno::kMaxPictureSide) {
        __builtin_trap();
    }
    return 0;
}
