// Time for a lazy list of 100,000 rows to show its first screen, against a bare
// QListView over a model of the same rows (two lines of text each, uniform heights)
// measured in the same rounds, with the application's style sheet in force for both.
// Prints the medians and the median of the rounds' ratios (lazy list / list view; goal:
// at most 1). Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_lazy_list

#include "platform/ui/lazy_view.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelza::ui;

namespace {

// A typical row: a glyph, a title and a subtitle.
QWidget *createRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->addWidget(new GlyphIcon(QStringLiteral("person"), 24, [](const ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.listTile.iconColor;
    }));
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", "bodyLarge");
    auto *subtitle = new QLabel;
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textStyle", "bodyMedium");
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    return row;
}

void bindRow(QWidget *row, int index)
{
    row->findChild<QLabel *>(QStringLiteral("title"))->setText(QStringLiteral("Joueur %1").arg(index));
    row->findChild<QLabel *>(QStringLiteral("subtitle"))->setText(QStringLiteral("Milieu offensif · U17"));
}

constexpr int rowCount = 100000;
constexpr int rounds = 9;

// The baseline's rows: the same texts, as two lines of one item.
class RowsModel final : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : ::rowCount; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("Joueur %1\nMilieu offensif · U17").arg(index.row());
    }
};

double listViewFirstScreenMs()
{
    QElapsedTimer timer;
    timer.start();
    RowsModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    view.grab(); // lays out and paints the first screen
    return timer.nsecsElapsed() / 1e6;
}

double firstScreenMs()
{
    QElapsedTimer timer;
    timer.start();
    LazyList list;
    list.setItemHeight(64);
    list.setDelegate(createRow, bindRow);
    list.setCount(rowCount);
    list.resize(1280, 800);
    list.show();
    list.grab(); // lays out and paints the first screen
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // With the generated style sheet in force, as in the application.
    ThemeManager().setTheme(currentTheme(), ThemeManager::Transition::Immediate);
    // First runs load the fonts and warm the caches; they are not counted.
    const double coldLazy = firstScreenMs();
    const double coldView = listViewFirstScreenMs();
    std::vector<double> lazy;
    std::vector<double> view;
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        lazy.push_back(firstScreenMs());
        view.push_back(listViewFirstScreenMs());
        ratios.push_back(lazy.back() / view.back());
    }
    std::printf(
        "first screen of %d rows at 1280x800, medians of %d rounds (first runs, not counted: lazy list %.1f ms, "
        "list view %.1f ms)\n",
        rowCount, rounds, coldLazy, coldView);
    std::printf("lazy list %.1f ms   bare QListView + model %.1f ms   ratio %.2f (goal <= 1)\n", median(lazy),
                median(view), median(ratios));
    return 0;
}
