// Half of the cards with a picture of a fixed ratio, taller when wider: the randomized model of card views in a
// scrolling page (card_view_model.h).

#include "card_view_model.h"

#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::ui::cardmodel;

namespace {

// The chats run with every kind of step, window resizes among them; the grids are fewer. Each
// program of the model runs within a minute under the sanitizers.
constexpr int kPictureChatSequences = 300;
constexpr int kPictureGridSequences = 100;
// A chat brought to its end by its window growing, which left it when the window shrank.
constexpr quint32 kChatLeftItsEnd = 730;

} // namespace

class TestCardViewPictureModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void randomSequencesKeepTheCardsInPlace_data()
    {
        QTest::addColumn<bool>("chat");
        QTest::addColumn<int>("sequences");
        QTest::newRow("chat with pictures") << true << kPictureChatSequences;
        QTest::newRow("grid with headings and pictures") << false << kPictureGridSequences;
    }
    void randomSequencesKeepTheCardsInPlace()
    {
        QFETCH(bool, chat);
        QFETCH(int, sequences);
        runCardViewModel(chat ? CardModelShape::Chat : CardModelShape::Grid, true, sequences,
                         chat ? std::vector<quint32>{kChatLeftItsEnd} : std::vector<quint32>{});
    }
};

KELZA_TEST_MAIN(TestCardViewPictureModel)
#include "tst_card_view_picture_model.moc"
