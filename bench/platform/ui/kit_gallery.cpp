// Renders the widget kit in the light and dark themes to PNG files, for a visual check:
//   xvfb-run -s "-screen 0 1280x800x24" ./kit_gallery /tmp/gallery

#include "kit_gallery_page.h"

#include "core/constants/app_theme.h"
#include "platform/system/fonts.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/shimmer.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

using namespace kelza;
using namespace kelza::ui;

namespace {

// Pending layout and paint events are handled first, so grab() draws the widget with its latest
// changes; the .png ending of the path selects the format.
void save(QWidget *widget, const QString &path)
{
    QApplication::processEvents();
    widget->grab().save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(out.path());

    QWidget window;
    window.resize(1180, 860);
    TextField *focused = buildKitGalleryPage(&window).focused;

    // Both passes reuse one window, so the dark pass restyles widgets already shown in light. Each
    // pass writes six files, from kit_light.png to sheet_light.png in the first.
    for (const auto &[name, theme] : {std::pair{QStringLiteral("light"), AppTheme::lightTheme()},
                                      std::pair{QStringLiteral("dark"), AppTheme::darkTheme()}}) {
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        // Set to the same phase in each pass, so the skeletons can be compared between the themes.
        ShimmerClock::instance().setPhase(0.5);
        window.show();
        // A field gets the keyboard focus only in an active window, hence the activation before
        // setFocus().
        window.activateWindow();
        focused->setFocus();
        showSnack(&window, QStringLiteral("Équipe créée avec succès"));
        save(&window, out.filePath(QStringLiteral("kit_%1.png").arg(name)));
        showSnack(&window, QStringLiteral("Impossible de joindre le serveur."), true);
        save(&window, out.filePath(QStringLiteral("kit_%1_error.png").arg(name)));
        // Cleared here because the sheet's picture is also taken of the whole window.
        SnackBarHost::of(&window)->hideCurrent();

        // The dialogs open with show(), which returns at once; a blocking exec() would wait for an
        // answer before save() could run.
        ModalDialog dialog(&window, QStringLiteral("Supprimer le membre ?"));
        dialog.setMessage(QStringLiteral("Cette action est définitive."));
        dialog.addAction(QStringLiteral("Annuler"), Button::Kind::Text, 0);
        dialog.addAction(QStringLiteral("Supprimer"), Button::Kind::Filled, 1);
        dialog.show();
        save(&dialog, out.filePath(QStringLiteral("dialog_%1.png").arg(name)));
        dialog.hide();

        // Fixed dates, with 14 December 2026 inside the range, keep the selection the same from
        // run to run.
        DatePickerDialog date(QDate(2026, 12, 14), QDate(2026, 1, 1), QDate(2027, 12, 31), &window);
        date.show();
        save(&date, out.filePath(QStringLiteral("date_%1.png").arg(name)));
        date.hide();
        TimePickerDialog time(QTime(18, 30), &window);
        time.show();
        save(&time, out.filePath(QStringLiteral("time_%1.png").arg(name)));
        time.hide();

        auto *sheetContent = new QWidget;
        auto *sheetLayout = new QVBoxLayout(sheetContent);
        sheetLayout->setContentsMargins(24, 0, 24, 0);
        sheetLayout->addWidget(new Label(QStringLiteral("Programmer les matchs"),
                                         [](const ThemeData &t) { return t.textTheme.titleLarge; }));
        sheetLayout->addWidget(new TextField(QStringLiteral("Date de début")));
        sheetLayout->addWidget(new Button(Button::Kind::Filled, QStringLiteral("Programmer")));
        BottomSheet *sheet = BottomSheet::open(&window, sheetContent);
        // save() does not wait for timers still to come, so a local loop runs for 400 ms to let
        // the sheet's opening advance before the picture.
        QEventLoop wait;
        QTimer::singleShot(400, &wait, &QEventLoop::quit);
        wait.exec();
        save(&window, out.filePath(QStringLiteral("sheet_%1.png").arg(name)));
        sheet->done();
        // A second wait on the same loop gives the closing sheet time to leave before the next
        // pass captures the window.
        QTimer::singleShot(400, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return 0;
}
