// Time for a lazy list of 100,000 rows to show its first screen (target: under 100 ms).
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_lazy_list

#include "platform/ui/lazy_view.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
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

double firstScreenMs()
{
    QElapsedTimer timer;
    timer.start();
    LazyList list;
    list.setItemHeight(64);
    list.setDelegate(createRow, bindRow);
    list.setCount(100000);
    list.resize(1280, 800);
    list.show();
    list.grab(); // lays out and paints the first screen
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // With the generated style sheet in force, as in the application.
    ThemeManager().setTheme(currentTheme(), ThemeManager::Transition::Immediate);
    const double cold = firstScreenMs();
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(firstScreenMs());
    std::sort(runs.begin(), runs.end());
    std::printf("lazy list, 100000 rows, first screen 1280x800: first run %.1f ms (fonts loading), "
                "then median %.1f ms (min %.1f, max %.1f)\n",
                cold, runs[2], runs.front(), runs.back());
    return 0;
}
