#include "platform/ui/chart_loader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace kelza::ui {

charts::ChartMaker &chartMaker()
{
    static charts::ChartMaker &maker = []() -> charts::ChartMaker & {
        const QString folder = QCoreApplication::applicationDirPath();
        QStringList failures;
        for (const QString &place : {folder, folder + QStringLiteral("/../" KELZA_INSTALL_LIBDIR)}) {
            QLibrary library(place + u'/' + QLatin1String(charts::kLibraryName));
            if (auto make = reinterpret_cast<charts::MakerFunction>(library.resolve(charts::kMakerSymbol)))
                return *make();
            failures.append(library.errorString());
        }
        qFatal("kelza: the charts cannot be drawn: %s", qPrintable(failures.join(QStringLiteral("; "))));
    }();
    return maker;
}

} // namespace kelza::ui
