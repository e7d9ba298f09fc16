/*
 * Checks a store of fixed-size memory chunks that keeps returned ones for reuse, up to a bound.
 * keptCount() counts the chunks waiting in the store, not those handed out.
 */
#include "platform/json/recycled_chunks.h"
#include "support/test_main.h"

#include <QTest>

#include <cstring>
#include <vector>

using kelza::json::RecycledChunks;

class TestRecycledChunks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunkGivenBackIsTheNextOneTaken()
    {
        RecycledChunks chunks;
        void *first = chunks.take();
        std::memset(first, 0x5a, RecycledChunks::chunkBytes); // the whole chunk is usable
        chunks.giveBack(first);
        QCOMPARE(chunks.keptCount(), std::size_t(1));
        // The same address comes back, which shows that the chunk was reused and not allocated
        // again.
        QCOMPARE(chunks.take(), first);
        QCOMPARE(chunks.keptCount(), std::size_t(0));
        chunks.giveBack(first);
    }

    void keepsNoMoreThanItsBoundAndFreesTheRest()
    {
        RecycledChunks chunks;
        const std::size_t bound = RecycledChunks::keptBytes / RecycledChunks::chunkBytes;
        std::vector<void *> taken;
        // Three more than the bound are out at once, so the last three returned find the store
        // full.
        for (std::size_t i = 0; i < bound + 3; ++i)
            taken.push_back(chunks.take());
        QCOMPARE(chunks.keptCount(), std::size_t(0));
        for (void *chunk : taken)
            chunks.giveBack(chunk);
        QCOMPARE(chunks.keptCount(), bound);
    }
};

KELZA_TEST_GUILESS_MAIN(TestRecycledChunks)
#include "tst_recycled_chunks.moc"
