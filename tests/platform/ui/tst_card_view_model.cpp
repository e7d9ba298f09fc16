// Cards of text, shorter when wider: the randomized model of card views in a scrolling page (card_view_model.h).

#include "card_view_model.h"

#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::ui::cardmodel;

namespace {

// The chats run with every kind of step, window resizes among them; the grids are fewer. Each
// program of the model runs within a minute under the sanitizers.
constexpr int kTextChatSequences = 400;
constexpr int kTextGridSequences = 150;

} // namespace

class TestCardViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void randomSequencesKeepTheCardsInPlace_data()
    {
        QTest::addColumn<bool>("chat");
        QTest::addColumn<int>("sequences");
        QTest::newRow("chat anchored at the bottom") << true << kTextChatSequences;
        QTest::newRow("grid with headings") << false << kTextGridSequences;
    }
    void randomSequencesKeepTheCardsInPlace()
    {
        QFETCH(bool, chat);
        QFETCH(int, sequences);
        runCardViewModel(chat ? CardModelShape::Chat : CardModelShape::Grid, false, sequences);
    }
};

KELZA_TEST_MAIN(TestCardViewModel)
#include "tst_card_view_model.moc"
