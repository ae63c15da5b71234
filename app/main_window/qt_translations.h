#pragma once

namespace velluno {

// Makes Qt's own texts (standard buttons such as the notice's OK, the text
// boxes' right-click menu) Chinese, as the program's own are, whatever the
// user's locale. Installs Qt's translations once per application; later calls
// find them in place. Without a running application, or without the
// translation files, Qt's texts stay English.
void install_qt_translations();

} // namespace velluno
