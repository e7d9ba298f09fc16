#pragma once

#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace kelza::test {

inline void useTheme(bool dark)
{
    ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                ui::ThemeManager::Transition::Immediate);
}

// A window of the page's background colour holding one widget, `width` wide and as tall as
// the widget needs.
class PageFrame : public QWidget
{
public:
    PageFrame(QWidget *content, int width)
    {
        auto *column = new QVBoxLayout(this);
        column->addWidget(content);
        column->addStretch(1);
        resize(width, 10);
        resize(width, qMax(sizeHint().height(), heightForWidth(width)));
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::currentTheme().scaffoldBackground); }
};

// The rows of a rendering test: 600, 800 and 1300 pixels wide, in both themes.
inline void addShotRows()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {600, 800, 1300}) {
        QTest::addRow("%d light", width) << width << false;
        QTest::addRow("%d dark", width) << width << true;
    }
}

// Saves a picture of `frame` as "<name>-<width>-<light|dark>.png" in the folder named by
// KELZA_SHOTS_DIR, when that is set.
inline QImage saveShot(QWidget &frame, const QString &name, bool dark)
{
    const QImage shot = frame.grab().toImage();
    if (const QByteArray folder = qgetenv("KELZA_SHOTS_DIR"); !folder.isEmpty())
        shot.save(
            QDir(QString::fromLocal8Bit(folder))
                .filePath(QStringLiteral("%1-%2-%3.png").arg(name).arg(frame.width()).arg(dark ? u"dark" : u"light")));
    return shot;
}

} // namespace kelza::test
