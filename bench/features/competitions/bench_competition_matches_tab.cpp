// The "Matchs" tab of the competition page against a bare Qt view showing the same matches, in
// the same run, in CPU time of the process over rounds (of 500 and of 5,000 matches, one after
// the other) that alternate which side goes first; the medians and spreads of each side and of
// the rounds' ratios (tab / bare) are printed:
//   - opening the tab with 500 and with 5,000 matches: the tab made and shown in a page's
//     scrolling column, given the overview, until every row around the screen is built (the
//     card view builds a row a turn), painted; against a QListView (uniform item sizes, stock
//     Qt's look) over a QAbstractListModel of the same matches, made, shown and painted (goal: at most 3,
//     and 5,000 within 1.5 times 500: the median of the ratios of two rounds run one after the
//     other, printed for the bare view as well);
//   - closing it (the widgets deleted) against closing the bare view;
//   - the memory resident after 20 open/close cycles of the 5,000-match tab, over what it was
//     after 3 cycles that fill the process's caches (goal: at most 1 MB).
// Run offscreen, release build: QT_QPA_PLATFORM=offscreen ./bench_competition_matches_tab

#include "core/constants/app_theme.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/matches/data/match_date_text.h"
#include "platform/system/fonts.h"
#include "platform/ui/card_view.h"
#include "platform/ui/theme_manager.h"
#include "support/cpu_time.h"
#include "support/process_memory.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/stock_look.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kTabRounds = 15;
constexpr int kMemoryCycles = 20;
constexpr int kWarmUpCycles = 3;
constexpr QSize kTabWindow{1300, 900};

CompetitionOverview overviewOf(int count)
{
    CompetitionOverview overview;
    overview.competition.id = 5;
    overview.competition.nom = QStringLiteral("Coupe de la Lagune");
    overview.matchs.reserve(count);
    for (int i = 1; i <= count; ++i) {
        MatchGame match;
        match.id = i;
        match.statut = i % 4;
        match.idEquipeDomicile = 10 + i % 16;
        match.idEquipeExterieur = 30 + i % 16;
        match.dateDebut = QDate(2025, 1, 4).addDays(7 * (i / 8)).toString(Qt::ISODate) + QStringLiteral("T15:00:00");
        match.heureDebut = QStringLiteral("15:00:00");
        match.homeTeam = MatchTeamRef{match.idEquipeDomicile, QStringLiteral("FC Lions %1").arg(i % 16), {}, {}};
        match.awayTeam = MatchTeamRef{match.idEquipeExterieur, QStringLiteral("ES Plateau %1").arg(i % 16), {}, {}};
        overview.matchs.append(match);
    }
    return overview;
}

// The line the bare view shows for a match: what the tab's row says.
QString matchLine(const MatchGame &match)
{
    const QString score = match.statut == 0
        ? QStringLiteral("VS")
        : QStringLiteral("%1 - %2").arg(QString::number(match.homeGoals()), QString::number(match.awayGoals()));
    return QStringLiteral("n° %1 · %2 · %3 %4 %5")
        .arg(QString::number(match.id), match_widgets::formatDateTimeFr(match.dateDebut, match.heureDebut),
             match.homeTeam->nom, score, match.awayTeam->nom);
}

class BareMatchModel : public QAbstractListModel
{
public:
    explicit BareMatchModel(const QList<MatchGame> &matches, QObject *parent)
        : QAbstractListModel(parent)
        , m_matches(matches)
    { }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_matches.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(matchLine(m_matches.at(index.row()))) : QVariant();
    }

private:
    QList<MatchGame> m_matches;
};

// The median of the rounds' ratios of `large` to `small`, taken in the same round.
double growth(const std::vector<double> &large, const std::vector<double> &small)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < large.size(); ++i)
        ratios.push_back(large[i] / std::max(small[i], 1e-3));
    return median(ratios);
}

// CPU milliseconds of `step` and the events and paint that follow it.
template<typename Step>
double measure(Step step)
{
    QCoreApplication::processEvents();
    const double start = cpuMs();
    step();
    QCoreApplication::processEvents();
    return cpuMs() - start;
}

// The tab in a page's scrolling column, as the competition page holds it.
struct TabWindow
{
    std::unique_ptr<QScrollArea> page = std::make_unique<QScrollArea>();
    CompetitionMatchesTab *tab = nullptr;

    // The tab shown in its page, then given the overview (as when it arrives), until its rows
    // around the screen are built.
    void open(const CompetitionOverview &overview)
    {
        tab = new CompetitionMatchesTab(nullptr, {});
        page->setWidgetResizable(true);
        page->setWidget(tab);
        page->resize(kTabWindow);
        page->show();
        tab->setOverview(overview, false);
        completeScreen(*page);
    }
};

struct BareWindow
{
    std::unique_ptr<QListView> view = std::make_unique<QListView>();

    void open(const CompetitionOverview &overview)
    {
        view->setUniformItemSizes(true);
        view->setModel(new BareMatchModel(overview.matchs, view.get()));
        view->resize(kTabWindow);
        stockLook(*view);
        view->show();
        QCoreApplication::processEvents();
        view->repaint();
    }
};

// The times of opening and closing the tab and the bare view, a round after another; the side
// that goes first changes from round to round.
struct Opening
{
    Rounds opening, closing;
    int built = 0;

    void run(const CompetitionOverview &overview)
    {
        auto mine = std::make_unique<TabWindow>();
        auto bare = std::make_unique<BareWindow>();
        const auto openMine = [&] { return measure([&] { mine->open(overview); }); };
        const auto openBare = [&] { return measure([&] { bare->open(overview); }); };
        opening.round(openMine, openBare);
        built = mine->tab->rows()->keptCount();
        const auto closeMine = [&] { return measure([&] { mine.reset(); }); };
        const auto closeBare = [&] { return measure([&] { bare.reset(); }); };
        closing.round(closeMine, closeBare);
    }

    void print(int count) const
    {
        std::printf("matches tab of %d matches, %d rounds (%d rows built)\n", count, kTabRounds, built);
        opening.print("open the tab", "tab");
        closing.print("close it", "tab");
    }
};

void benchMemory(int count)
{
    const CompetitionOverview overview = overviewOf(count);
    const auto cycle = [&overview] {
        auto window = std::make_unique<TabWindow>();
        window->open(overview);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    // The caches of the process (glyphs, styles) fill on the first cycles.
    for (int i = 0; i < kWarmUpCycles; ++i)
        cycle();
    const qint64 first = residentBytes();
    for (int i = 0; i < kMemoryCycles; ++i)
        cycle();
    const qint64 last = residentBytes();
    std::printf("memory, %d open/close cycles of %d matches after %d more: %.2f MB before, growth %.3f MB\n",
                kMemoryCycles, count, kWarmUpCycles, first / 1048576.0, (last - first) / 1048576.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    ui::ThemeManager themes;
    themes.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    const CompetitionOverview fewer = overviewOf(500);
    const CompetitionOverview more = overviewOf(5000);
    Opening small, large;
    for (int round = 0; round < kTabRounds; ++round) {
        small.run(fewer);
        large.run(more);
    }
    small.print(500);
    large.print(5000);
    std::printf("5,000 against 500 matches, opening: tab %.2f, bare view %.2f\n",
                growth(large.opening.mineTimes(), small.opening.mineTimes()),
                growth(large.opening.bareTimes(), small.opening.bareTimes()));
    benchMemory(5000);
    return 0;
}
