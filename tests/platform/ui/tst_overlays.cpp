#include "kit_theme_fixture.h"

#include "platform/ui/bottom_sheet.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/refresh_action.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

class TestOverlays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void dialogActionsCloseWithTheirResult()
    {
        QWidget window;
        window.show();
        ModalDialog dialog(&window, QStringLiteral("Supprimer le membre ?"));
        dialog.setMessage(QStringLiteral("Cette action est définitive."));
        dialog.addAction(QStringLiteral("Annuler"), Button::Kind::Text, QDialog::Rejected);
        Button *remove = dialog.addAction(QStringLiteral("Supprimer"), Button::Kind::Filled, 7);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        remove->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 7);
        QVERIFY(!dialog.isVisible());
    }

    void dialogShowsServerTextAsPlainText()
    {
        ModalDialog dialog(nullptr, QStringLiteral("<b>Titre</b>"));
        dialog.setMessage(QStringLiteral("<i>message</i>"));
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void bottomSheetRisesAndCloses()
    {
        QWidget window;
        window.resize(600, 500);
        window.show();
        auto *content = new QPushButton(QStringLiteral("Programmer"));
        QPointer<BottomSheet> sheet = BottomSheet::open(&window, content);
        QSignalSpy finished(sheet.data(), &BottomSheet::finished);
        QCOMPARE(sheet->parentWidget(), &window);
        QCOMPARE(sheet->geometry(), window.rect());
        connect(content, &QPushButton::clicked, sheet, [&sheet] { sheet->done(42); });
        content->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 42);
        QTRY_VERIFY(!sheet);
    }

    void bottomSheetDismissedByBackdropOrEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("backdrop") << false;
        QTest::newRow("escape") << true;
    }

    void bottomSheetDismissedByBackdropOrEscape()
    {
        QFETCH(bool, escape);
        QWidget window;
        window.resize(600, 500);
        window.show();
        QPointer<BottomSheet> sheet = BottomSheet::open(&window, new QLabel(QStringLiteral("Contenu")));
        QSignalSpy finished(sheet.data(), &BottomSheet::finished);
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(300, 5));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!finished.at(0).at(0).isValid());
        QTRY_VERIFY(!sheet);
    }

    // Tab goes round the sheet's controls that show, from the first one, and never to the page
    // under it; Shift+Tab goes the other way.
    void bottomSheetKeepsTheKeyboardInside_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        QTest::newRow("first tab") << QList<int>{Qt::Key_Tab} << QStringLiteral("Un");
        QTest::newRow("second tab") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << QStringLiteral("Deux");
        QTest::newRow("round") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << QStringLiteral("Un");
        QTest::newRow("first backtab") << QList<int>{Qt::Key_Backtab} << QStringLiteral("Deux");
    }

    void bottomSheetKeepsTheKeyboardInside()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QWidget window;
        window.resize(600, 500);
        auto *below = new QPushButton(QStringLiteral("Page"), &window);
        below->move(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(new QPushButton(QStringLiteral("Un")));
        auto *hidden = new QPushButton(QStringLiteral("Caché"));
        hidden->hide();
        column->addWidget(hidden);
        column->addWidget(new QPushButton(QStringLiteral("Deux")));
        QPointer<BottomSheet> sheet = BottomSheet::open(&window, content);
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(button);
        QCOMPARE(button->text(), focused);
        sheet->done();
        QTRY_VERIFY(!sheet);
    }

    // A sheet given its heights starts at 60 % of the window whatever its content, grows by its
    // handle up to 90 % and no further, and shrinks back no lower than it started.
    void bottomSheetWithHeightsIsDraggedBetweenThem()
    {
        QWidget window;
        window.resize(600, 500);
        window.show();
        QPointer<BottomSheet> sheet = BottomSheet::open(&window, new QLabel(QStringLiteral("Court")));
        sheet->setHeights(0.6, 0.9);
        QTRY_COMPARE(sheet->content()->geometry().bottom(), 500 - 16 - 1);
        QCOMPARE(sheet->heightFraction(), 0.6);
        const QPoint handle(300, 500 - 300 + 5);
        QTest::mousePress(sheet, Qt::LeftButton, {}, handle);
        QMouseEvent up(QEvent::MouseMove, QPointF(300, 20), QPointF(300, 20), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(sheet, &up);
        QCOMPARE(sheet->heightFraction(), 0.9);
        QCOMPARE(sheet->content()->geometry().top(), 500 - 450 + 22);
        QMouseEvent down(QEvent::MouseMove, QPointF(300, 490), QPointF(300, 490), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(sheet, &down);
        QCOMPARE(sheet->heightFraction(), 0.6);
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(300, 490));
        QVERIFY(sheet->isVisible());
        sheet->done();
        QTRY_VERIFY(!sheet);
    }

    void refreshRunsOnF5InsideThePageAndOnItsButton()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *page = new QWidget;
        auto *inside = new QLineEdit(page);
        auto *outside = new QLineEdit;
        layout->addWidget(page);
        layout->addWidget(outside);
        int refreshes = 0;
        auto *action = new RefreshAction(page, [&refreshes] { ++refreshes; });
        QPushButton *button = action->createButton(page);
        QCOMPARE(button->toolTip(), QStringLiteral("Actualiser (F5)"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        inside->setFocus();
        QTest::keyClick(inside, Qt::Key_F5);
        QCOMPARE(refreshes, 1);
        outside->setFocus();
        QTest::keyClick(outside, Qt::Key_F5);
        QCOMPARE(refreshes, 1);
        button->click();
        QCOMPARE(refreshes, 2);
    }
};

KELZA_TEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
