#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/people_filters.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace std::chrono_literals;

class TestPeopleFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }
    void init() { m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual); }
    void cleanup()
    {
        m_sleeper->completeAll();
        m_sleeper.reset();
    }

    void typingReportsOnceAfterThePause()
    {
        QStringList reported;
        PeopleFiltersOptions options;
        options.onSearch = [&reported](const QString &text) { reported.append(text); };
        PeopleFilters filters(options, m_sleeper);
        filters.show();
        QTest::keyClicks(filters.searchField()->lineEdit(), u"Ama"_qs);
        m_sleeper->advance(349ms);
        QVERIFY(reported.isEmpty());
        m_sleeper->advance(1ms);
        QCOMPARE(reported, QStringList{u"Ama"_qs});
        m_sleeper->completeAll();
        QCOMPARE(reported.size(), 1);
    }

    void aNewKeyRestartsThePause()
    {
        QStringList reported;
        PeopleFiltersOptions options;
        options.onSearch = [&reported](const QString &text) { reported.append(text); };
        PeopleFilters filters(options, m_sleeper);
        filters.show();
        QTest::keyClicks(filters.searchField()->lineEdit(), u"Ko"_qs);
        m_sleeper->advance(300ms);
        QTest::keyClicks(filters.searchField()->lineEdit(), u" "_qs);
        m_sleeper->advance(300ms);
        QVERIFY(reported.isEmpty());
        m_sleeper->advance(50ms);
        // The raw text, blank included.
        QCOMPARE(reported, QStringList{u"Ko "_qs});
    }

    void closeButtonClearsAtOnce()
    {
        QStringList reported;
        PeopleFiltersOptions options;
        options.onSearch = [&reported](const QString &text) { reported.append(text); };
        PeopleFilters filters(options, m_sleeper);
        filters.show();
        QVERIFY(!filters.clearButton()->isVisible());
        QTest::keyClicks(filters.searchField()->lineEdit(), u"Dia"_qs);
        QVERIFY(filters.clearButton()->isVisible());
        m_sleeper->advance(100ms);
        QTest::mouseClick(filters.clearButton(), Qt::LeftButton);
        QCOMPARE(reported, QStringList{QString()});
        QCOMPARE(filters.searchField()->text(), QString());
        QVERIFY(!filters.clearButton()->isVisible());
        m_sleeper->completeAll();
        QCOMPARE(reported, QStringList{QString()});
    }

    void firstTextOnlyAtCreation()
    {
        PeopleFiltersOptions options;
        options.search = u"Awa"_qs;
        options.hint = u"Rechercher ici"_qs;
        PeopleFilters filters(options, m_sleeper);
        filters.show();
        QCOMPARE(filters.searchField()->text(), u"Awa"_qs);
        QCOMPARE(filters.searchField()->hint(), u"Rechercher ici"_qs);
        QVERIFY(filters.clearButton()->isVisible());
        QCOMPARE(m_sleeper->pendingCount(), 0);
    }

    void choicesReportTheirValue()
    {
        QList<std::optional<QString>> genres;
        QList<std::optional<QString>> categories;
        QList<std::optional<QString>> posts;
        PeopleFiltersOptions options;
        options.showCategorie = true;
        options.showPoste = true;
        options.onGenre = [&genres](const std::optional<QString> &v) { genres.append(v); };
        options.onCategorie = [&categories](const std::optional<QString> &v) { categories.append(v); };
        options.onPoste = [&posts](const std::optional<QString> &v) { posts.append(v); };
        PeopleFilters filters(options, m_sleeper);
        QCOMPARE(filters.genreField()->count(), 3);
        QCOMPARE(filters.categorieField()->count(), 8);
        QCOMPARE(filters.posteField()->count(), 52);
        filters.genreField()->setCurrentIndex(2);
        filters.genreField()->setCurrentIndex(0);
        filters.categorieField()->setCurrentIndex(1);
        filters.posteField()->setCurrentIndex(1);
        QCOMPARE(genres, (QList<std::optional<QString>>{u"Féminin"_qs, std::nullopt}));
        QCOMPARE(categories, (QList<std::optional<QString>>{u"Sous minimes"_qs}));
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.first().has_value());
    }

    void startsOnTheGivenValues()
    {
        PeopleFiltersOptions options;
        options.showCategorie = true;
        options.genre = u"Masculin"_qs;
        options.categorie = u"Major"_qs;
        PeopleFilters filters(options, m_sleeper);
        QCOMPARE(filters.genreField()->currentValue().toString(), u"Masculin"_qs);
        QCOMPARE(filters.categorieField()->currentValue().toString(), u"Major"_qs);
    }

    void layoutByWidth_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<bool>("posts");
        QTest::addColumn<int>("width");
        QTest::newRow("all, wide") << true << true << 900;
        QTest::newRow("all, 720") << true << true << 720;
        QTest::newRow("all, 719") << true << true << 719;
        QTest::newRow("genre only, narrow") << false << false << 500;
        QTest::newRow("genre only, wide") << false << false << 800;
    }

    void layoutByWidth()
    {
        QFETCH(bool, categories);
        QFETCH(bool, posts);
        QFETCH(int, width);
        PeopleFiltersOptions options;
        options.showCategorie = categories;
        options.showPoste = posts;
        QWidget window;
        auto *filters = new PeopleFilters(options, m_sleeper, &window);
        window.resize(width, 300);
        filters->setGeometry(0, 0, width, 200);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(filters->categorieField() != nullptr, categories);
        QCOMPARE(filters->posteField() != nullptr, posts);
        const bool wide = width >= PeopleFilters::kWideFrom;
        QCOMPARE(filters->isWide(), wide);
        QWidget *search = filters->searchField();
        QWidget *genre = filters->genreField();
        if (wide) {
            QCOMPARE(genre->geometry().center().y(), search->geometry().center().y());
            if (posts) {
                // Poste, Catégorie, Genre after the search field; 3 shares against 2 each.
                QVERIFY(filters->posteField()->x() < filters->categorieField()->x());
                QVERIFY(filters->categorieField()->x() < genre->x());
                QVERIFY(qAbs(search->width() * 2 - genre->width() * 3) <= 6);
            }
        } else {
            QVERIFY(genre->y() > search->y());
            QCOMPARE(search->width(), width);
            if (!posts && !categories)
                QCOMPARE(genre->width(), width);
        }
    }

private:
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
};

KELZA_TEST_MAIN(TestPeopleFilters)
#include "tst_people_filters.moc"
