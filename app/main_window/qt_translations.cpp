#include "app/main_window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velluno {

namespace {

// The translator lives as a child of the application under this name, which
// also tells a later call that it is in place.
constexpr auto kTranslatorName = "velluno_qt_translations";
// Qt's catalogue that names the catalogues of its modules (qtbase, qtmultimedia, …).
constexpr auto kQtCatalogue = "qt";
constexpr auto kCataloguePrefix = "_";

} // namespace

void install_qt_translations() {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QString::fromUtf8(kTranslatorName);
    if (application == nullptr ||
        application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* translator = new QTranslator(application);
    translator->setObjectName(name);
    const bool loaded = translator->load(
        QLocale(QLocale::Chinese, QLocale::China), QString::fromUtf8(kQtCatalogue),
        QString::fromUtf8(kCataloguePrefix), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) {
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace velluno
