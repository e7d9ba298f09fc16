// The kit's table and its bottom-anchored list against bare Qt views doing the same, in the same
// run, in CPU time of the process over rounds that alternate which side goes first; the medians
// and spreads of each side and of the rounds' ratios (kit / bare) are printed:
//   - a DataTable of 10,000 rows with one column painting its own cells, against a QTableView
//     with a QStyledItemDelegate painting the same: the first paint of a new table, and a
//     scroll of one page with its paint (goal: at most 1.5);
//   - a RecordList anchored at the bottom (a chat) of 5,000 rows receiving one row and moving
//     to it as a chat does (the kit's eased move of 250 ms, to its end, with no row left to
//     build), against a QListView appending one row and scrolling to it, with the paint (goal:
//     at most 2).
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_table_and_chat

#include "core/constants/app_theme.h"
#include "platform/system/fonts.h"
#include "platform/ui/data_table.h"
#include "platform/ui/record_list.h"
#include "platform/ui/theme_manager.h"
#include "support/cpu_time.h"
#include "support/rounds.h"
#include "support/screen_complete.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kTableRows = 10000;
constexpr int kChatRows = 5000;
constexpr int kBenchRounds = 15;
constexpr QSize kBenchWindow{1300, 900};
// How long a chat takes to move to its newest row.
constexpr std::chrono::milliseconds kChatScroll{250};

struct BenchRow
{
    qint64 id = 0;
    QString name;
    QString place;
    int score = 0;
    bool operator==(const BenchRow &) const = default;
};

QList<BenchRow> benchRows(int count)
{
    QList<BenchRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({i + 1, QStringLiteral("Joueur %1").arg(i + 1), QStringLiteral("Ville %1").arg(i % 50), i % 101});
    return rows;
}

// The cell both tables paint themselves: a bar as long as the score, and the score.
void paintScore(QPainter &painter, const QRect &box, int score)
{
    painter.fillRect(QRect(box.left(), box.center().y() - 3, box.width() * score / 100, 6), QColor(0x16A34A));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(score));
}

// The bare table's model: the same rows, as text.
class BareTableModel : public QAbstractTableModel
{
public:
    explicit BareTableModel(QList<BenchRow> rows)
        : m_rows(std::move(rows))
    { }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const BenchRow &row = m_rows.at(index.row());
        return index.column() == 0 ? QVariant(row.name) : index.column() == 1 ? QVariant(row.place) : row.score;
    }

private:
    QList<BenchRow> m_rows;
};

class ScoreDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != 2) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        paintScore(*painter, option.rect.adjusted(12, 0, -12, 0), index.data().toInt());
        painter->restore();
    }
};

QList<ui::TableColumn<BenchRow>> benchColumns()
{
    return {{.title = QStringLiteral("Nom"), .stretch = 2, .text = [](const BenchRow &row) { return row.name; }},
            {.title = QStringLiteral("Ville"), .text = [](const BenchRow &row) { return row.place; }},
            {.title = QStringLiteral("Score"),
             .kind = ui::CellKind::Painted,
             .text = [](const BenchRow &row) { return QString::number(row.score); },
             .paint = [](QPainter &painter, const ui::CellPaint &cell,
                         const BenchRow &row) { paintScore(painter, cell.box, row.score); }}};
}

// A window holding a new table of the rows; `scroll` then scrolls it by one page.
struct TableWindow
{
    QWidget window;
    QTableView *view = nullptr;

    void resizeAndShow()
    {
        window.resize(kBenchWindow);
        window.show();
    }
};

// CPU milliseconds of `step` followed by the paint of `window`.
template<typename Step>
double measure(QWidget &window, Step step)
{
    QCoreApplication::processEvents();
    const double start = cpuMs();
    step();
    QCoreApplication::processEvents();
    window.repaint();
    return cpuMs() - start;
}

void benchTable()
{
    const QList<BenchRow> rows = benchRows(kTableRows);
    Rounds first, scroll;
    for (int round = 0; round < kBenchRounds; ++round) {
        TableWindow mine;
        TableWindow bare;
        const auto firstMine = [&] {
            return measure(mine.window, [&] {
                auto *model = new ui::RecordTableModel<BenchRow>(benchColumns(), &mine.window);
                model->setRows(rows);
                auto *table = new ui::DataTable(model);
                table->setFitsRows(false);
                (new QVBoxLayout(&mine.window))->addWidget(table);
                mine.view = table->view();
                mine.resizeAndShow();
            });
        };
        const auto firstBare = [&] {
            return measure(bare.window, [&] {
                auto *model = new BareTableModel(rows);
                model->setParent(&bare.window);
                auto *view = new QTableView;
                view->setModel(model);
                view->setItemDelegate(new ScoreDelegate(view));
                view->verticalHeader()->setDefaultSectionSize(56);
                view->verticalHeader()->hide();
                (new QVBoxLayout(&bare.window))->addWidget(view);
                bare.view = view;
                bare.resizeAndShow();
            });
        };
        first.round(firstMine, firstBare);
        for (int page = 0; page < 3; ++page) {
            scroll.round(
                [&] {
                    return measure(mine.window, [&] {
                        mine.view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                    });
                },
                [&] {
                    return measure(bare.window, [&] {
                        bare.view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                    });
                });
        }
    }
    std::printf("table of %d rows with a painted column\n", kTableRows);
    first.print("first paint", "kit");
    scroll.print("scroll of one page", "kit");
}

QWidget *chatCard(const BenchRow &row)
{
    auto *card = new QLabel(row.name + QStringLiteral(" · ") + row.place);
    card->setMinimumHeight(48);
    return card;
}

void benchChat()
{
    QList<BenchRow> rows = benchRows(kChatRows);
    QScrollArea page;
    auto *list = new ui::RecordList<BenchRow>([](const BenchRow &row) { return row.id; });
    list->showCards(chatCard, ui::singleColumn());
    list->setBottomAnchored(true);
    page.setWidgetResizable(true);
    page.setWidget(list);
    page.resize(kBenchWindow);
    page.show();
    list->setValue(AsyncValue<QList<BenchRow>>::data(rows));

    QListView bareView;
    QStandardItemModel bareModel;
    for (const BenchRow &row : std::as_const(rows))
        bareModel.appendRow(new QStandardItem(row.name + QStringLiteral(" · ") + row.place));
    bareView.setModel(&bareModel);
    bareView.setUniformItemSizes(true);
    bareView.resize(kBenchWindow);
    bareView.show();
    bareView.scrollToBottom();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    completeScreen(page);
    Rounds received;
    for (int round = 0; round < kBenchRounds * 2; ++round) {
        const BenchRow next{qint64(rows.size()) + 1, QStringLiteral("Message %1").arg(round), QStringLiteral("Ville"),
                            0};
        received.round(
            [&] {
                // As a chat does: the new row, then the eased move to it, to its end.
                const double start = cpuMs();
                rows.append(next);
                list->setValue(AsyncValue<QList<BenchRow>>::data(rows));
                list->cards()->scrollToEnd(kChatScroll);
                completeScreen(page, [list] { return !list->cards()->scrollAnimation(); });
                return cpuMs() - start;
            },
            [&] {
                return measure(bareView, [&] {
                    bareModel.appendRow(new QStandardItem(next.name + QStringLiteral(" · ") + next.place));
                    bareView.scrollToBottom();
                });
            });
    }
    std::printf("bottom-anchored list of %d rows receiving one\n", kChatRows);
    received.print("one row received", "kit");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    ui::ThemeManager themes;
    themes.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    benchTable();
    benchChat();
    return 0;
}
