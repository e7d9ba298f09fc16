// A list of 1,000 teams as cards in the list template (a page, a search field, the card grid),
// against a bare QListView (uniform item sizes) over a QSortFilterProxyModel of the same teams,
// in the same run:
//   - one keystroke in the search field that changes the teams shown (the filter, the layout
//     and the paint of the window that follows);
//   - one theme switch (the application's theme manager for the list template, a palette
//     change for the bare view), with the paint that follows.
// Each is measured in CPU time of the process over alternating rounds; the medians and the
// median of the rounds' ratios (template / bare view; goal for the keystroke: at most 2) are
// printed. Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_list_template
//
// With --grab <file.png> it writes a picture of the template's window and exits.

#include "core/constants/app_theme.h"
#include "platform/providers/provider_container.h"
#include "platform/screen/page.h"
#include "platform/system/fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "support/cpu_time.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kTeams = 1000;
constexpr int kRounds = 15;
constexpr QSize kWindow{1300, 900};

struct BenchTeam
{
    qint64 id = 0;
    QString name;
    QString place;
    QString owner;
    int members = 0;
    bool operator==(const BenchTeam &) const = default;
};

QList<BenchTeam> teams()
{
    const QStringList places{u"Cocody"_qs, u"Yopougon"_qs, u"Adjamé"_qs, u"Treichville"_qs, u"Marcory"_qs};
    QList<BenchTeam> list;
    for (int i = 0; i < kTeams; ++i)
        list.append({i + 1, QStringLiteral("Équipe %1").arg(i + 1), places.at(i % places.size()),
                     QStringLiteral("Responsable %1").arg(i % 37), 8 + i % 20});
    return list;
}

ui::TextStylePicker muted()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

// A card like the teams list's: logo, name and place, owner, member count and "Voir".
QWidget *teamCard(const BenchTeam &team)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::sm);
    top->addWidget(new AppAvatar(nullptr, std::nullopt, team.name, 60, true, {}, inner));
    auto *texts = new QVBoxLayout;
    texts->addWidget(new ElidedLabel(
        team.name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }, inner));
    texts->addWidget(new ElidedLabel(team.place, muted(), inner));
    top->addLayout(texts, 1);
    column->addLayout(top);
    auto *owner = new QHBoxLayout;
    owner->addWidget(new AppAvatar(nullptr, std::nullopt, team.owner, 36, false, {}, inner));
    owner->addWidget(new ElidedLabel(team.owner, muted(), inner), 1);
    column->addLayout(owner);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new StatusBadge(QString::number(team.members) + QStringLiteral(" membres"),
                                      ui::currentTheme().status.info, QStringLiteral("groups"), false, inner));
    bottom->addStretch();
    bottom->addWidget(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Voir"), inner));
    column->addLayout(bottom);
    return new SurfaceCard(inner, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), [] {});
}

// The list template's screen.
struct TemplateWindow
{
    explicit TemplateWindow(ProviderContainer &container)
        : page(container)
    {
        page.setTitle(QStringLiteral("Équipes"));
        list->addHeader(search, AppSpacing::sm);
        list->showCards(teamCard);
        list->setFilter([this](const BenchTeam &team) {
            return filter.isEmpty() || team.name.toLower().contains(filter) || team.place.toLower().contains(filter);
        });
        QObject::connect(search->lineEdit(), &QLineEdit::textChanged, list, [this](const QString &text) {
            filter = text.trimmed().toLower();
            list->refilter();
        });
        list->setValue(AsyncValue<QList<BenchTeam>>::data(teams()));
        page.addSection(list);
        page.resize(kWindow);
        page.show();
    }

    ui::Page page;
    ui::TextField *search = new ui::TextField;
    ui::RecordList<BenchTeam> *list = new ui::RecordList<BenchTeam>([](const BenchTeam &team) { return team.id; });
    QString filter;
};

// The bare view over the same teams, with its own search field.
struct BareWindow
{
    BareWindow()
    {
        for (const BenchTeam &team : teams())
            model.appendRow(new QStandardItem(team.name + QStringLiteral(" — ") + team.place));
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        // Rows of one height, as the template's cards are: the view lays out only what shows.
        view->setUniformItemSizes(true);
        view->setModel(&proxy);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(search);
        layout->addWidget(view);
        QObject::connect(search, &QLineEdit::textChanged, &proxy,
                         [this](const QString &text) { proxy.setFilterFixedString(text.trimmed()); });
        window.resize(kWindow);
        window.show();
    }

    QWidget window;
    QLineEdit *search = new QLineEdit;
    QListView *view = new QListView;
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
};

// CPU milliseconds of `step` followed by the paint of `window`.
template<typename Step>
double measure(QWidget &window, Step step)
{
    QCoreApplication::processEvents();
    window.repaint();
    const double start = cpuMs();
    step();
    QCoreApplication::processEvents();
    window.repaint();
    return cpuMs() - start;
}

void report(const char *what, const std::vector<double> &mine, const std::vector<double> &bare)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < mine.size(); ++i)
        ratios.push_back(mine[i] / std::max(bare[i], 1e-3));
    std::printf("%-10s template %7.2f ms   bare view %7.2f ms   ratio %5.2f\n", what, median(mine), median(bare),
                median(ratios));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    ui::ThemeManager themes;
    themes.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    ProviderContainer container;
    TemplateWindow mine(container);
    BareWindow bare;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    const QStringList args = app.arguments();
    if (const qsizetype grab = args.indexOf(u"--grab"_qs); grab >= 0 && grab + 1 < args.size())
        return mine.page.grab().save(args.at(grab + 1)) ? 0 : 1;

    std::vector<double> keysMine, keysBare, themesMine, themesBare;
    // Typing "2" keeps the teams whose name holds a 2 (about a fifth); deleting it shows all.
    const auto type = [](QLineEdit *field, int round) {
        if (round % 2 == 0)
            field->setText(QStringLiteral("2"));
        else
            field->clear();
    };
    for (int round = 0; round < kRounds * 2; ++round) {
        keysMine.push_back(measure(mine.page, [&] { type(mine.search->lineEdit(), round); }));
        keysBare.push_back(measure(bare.window, [&] { type(bare.search, round); }));
    }
    const int builtBeforeThemes = mine.list->cards()->buildCount();
    for (int round = 0; round < kRounds * 2; ++round) {
        const bool dark = round % 2 == 0;
        themesMine.push_back(measure(mine.page, [&] {
            themes.setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                            ui::ThemeManager::Transition::Immediate);
        }));
        themesBare.push_back(measure(bare.window, [&] {
            QPalette palette = bare.window.palette();
            palette.setColor(QPalette::Base, dark ? QColor(0x0B2540) : QColor(Qt::white));
            palette.setColor(QPalette::Text, dark ? QColor(Qt::white) : QColor(0x0B2540));
            palette.setColor(QPalette::Window, dark ? QColor(0x121212) : QColor(0xF6F7F9));
            bare.window.setPalette(palette);
        }));
    }
    std::printf("%d teams, %d rounds each, CPU time of the process\n", kTeams, kRounds * 2);
    report("keystroke", keysMine, keysBare);
    report("theme", themesMine, themesBare);
    std::printf("cards built: %d for the first screen and every keystroke, %d more for the theme switches\n",
                builtBeforeThemes, mine.list->cards()->buildCount() - builtBeforeThemes);
    return 0;
}
