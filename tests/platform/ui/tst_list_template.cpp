#include "core/network/failure.h"
#include "platform/providers/providers.h"
#include "platform/ui/button.h"
#include "platform/ui/lazy_view.h"
#include "platform/ui/list_template.h"

#include <QAction>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::ui;

namespace {

// The server of the list: each load waits until the test answers it.
class Backend : public QObject
{
    Q_OBJECT

public:
    QList<int> rows;
    bool fails = false;
    int loads = 0;

    // The waiting load resumes from the event loop.
    void answer(QList<int> answerRows, bool failing = false)
    {
        rows = std::move(answerRows);
        fails = failing;
        Q_EMIT answered();
        QCoreApplication::processEvents();
    }

Q_SIGNALS:
    void answered();
};

Backend *backend = nullptr;

QCoro::Task<QList<int>> load(Backend *from)
{
    ++from->loads;
    co_await qCoro(from, &Backend::answered);
    if (from->fails)
        throw Failure(QStringLiteral("Pas de connexion au serveur."));
    co_return from->rows;
}

const FutureProvider<QList<int>> rowsProvider{[](Ref &) { return load(backend); }};

// A list screen in miniature: the template around a lazy list of numbers.
struct Screen
{
    Screen()
    {
        backend = &server;
        rows->setDelegate([](QWidget *parent) { return new QLabel(parent); },
                          [this](QWidget *item, int index) {
                              static_cast<QLabel *>(item)->setText(QString::number(shown.at(index)));
                          });
        list.setEmptyState(QStringLiteral("inbox"), QStringLiteral("Rien à afficher"));
        list.setDataView(rows);
        list.watch(container, rowsProvider, [this](const QList<int> &data) {
            shown = data;
            rows->setCount(int(data.size()));
        });
        list.resize(400, 600);
        list.show();
    }

    Button *retry() const
    {
        for (Button *button : list.findChildren<Button *>()) {
            if (button->text() == u"Réessayer" && button->isVisibleTo(&list))
                return button;
        }
        return nullptr;
    }

    Backend server;
    ProviderContainer container;
    ListTemplate list;
    LazyList *rows = new LazyList;
    QList<int> shown;
};

} // namespace

class TestListTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadingThenData()
    {
        Screen s;
        QCOMPARE(s.list.face(), AsyncView::Face::Loading);
        s.server.answer({1, 2, 3});
        QCOMPARE(s.list.face(), AsyncView::Face::Data);
        QCOMPARE(s.shown, (QList<int>{1, 2, 3}));
        QCOMPARE(s.rows->count(), 3);
    }

    void errorThenRetryThenData()
    {
        Screen s;
        s.server.answer({}, true);
        QCOMPARE(s.list.face(), AsyncView::Face::Error);
        QVERIFY(s.retry());
        QTest::mouseClick(s.retry(), Qt::LeftButton);
        QTRY_COMPARE(s.server.loads, 2);
        s.server.answer({4});
        QTRY_COMPARE(s.list.face(), AsyncView::Face::Data);
        QCOMPARE(s.shown, QList<int>{4});
    }

    void nothingToShow()
    {
        Screen s;
        s.server.answer({});
        QCOMPARE(s.list.face(), AsyncView::Face::Empty);
    }

    // F5 and the refresh action load again and keep the rows on screen meanwhile.
    void refreshKeepsTheRowsWhileReloading_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F5") << true;
        QTest::newRow("refresh action") << false;
    }

    void refreshKeepsTheRowsWhileReloading()
    {
        QFETCH(bool, byKey);
        Screen s;
        s.server.answer({1, 2});
        if (byKey) {
            QApplication::setActiveWindow(&s.list);
            QVERIFY(QTest::qWaitForWindowActive(&s.list));
            QTest::keyClick(&s.list, Qt::Key_F5);
        } else {
            s.list.refreshAction()->trigger();
        }
        QTRY_COMPARE(s.server.loads, 2);
        QCOMPARE(s.list.face(), AsyncView::Face::Data);
        QCOMPARE(s.shown, (QList<int>{1, 2}));
        s.server.answer({1, 2, 3});
        QTRY_COMPARE(s.shown, (QList<int>{1, 2, 3}));
        QCOMPARE(s.list.face(), AsyncView::Face::Data);
    }
};

QTEST_MAIN(TestListTemplate)
#include "tst_list_template.moc"
