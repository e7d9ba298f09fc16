#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <string>

using namespace kelza::json;

namespace {

// The threads on which a memory resource was given memory back.
struct FreeingThreads
{
    std::mutex mutex;
    QList<QThread *> threads;
};

// Memory from the global heap, noting the thread of each piece given back.
class RecordingHeap final : public boost::json::memory_resource
{
public:
    explicit RecordingHeap(FreeingThreads &record)
        : m_record(record)
    { }

private:
    void *do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        return ::operator new(bytes, std::align_val_t(alignment));
    }
    void do_deallocate(void *pointer, std::size_t bytes, std::size_t alignment) override
    {
        {
            const std::lock_guard lock(m_record.mutex);
            m_record.threads.append(QThread::currentThread());
        }
        ::operator delete(pointer, bytes, std::align_val_t(alignment));
    }
    bool do_is_equal(const boost::json::memory_resource &other) const noexcept override { return this == &other; }

    FreeingThreads &m_record;
};

} // namespace

class TestJsonCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsKeyOrderThroughParseAndSerialise()
    {
        const QByteArray text = R"({"zeta":1,"alpha":{"y":true,"b":null},"mid":[3,"x"],"id_utilisateur":2})";
        const boost::json::value value = parseJson(text);

        QStringList keys;
        for (const auto &entry : value.as_object())
            keys.append(toQString(entry.key()));
        QCOMPARE(keys, QStringList({"zeta", "alpha", "mid", "id_utilisateur"}));
        QCOMPARE(serializeJson(value), text);
    }

    void keepsIntegersApartFromReals()
    {
        const boost::json::value value = parseJson(R"({"a":7,"b":7.0,"c":1e2,"d":-0})");
        const auto &object = value.as_object();
        QVERIFY(object.at("a").is_int64());
        QVERIFY(object.at("b").is_double());
        QVERIFY(object.at("c").is_double());
        QVERIFY(object.at("d").is_int64());
        QVERIFY(object.at("a") != object.at("b"));
        // A real serialises as a real and reads back as one.
        QVERIFY(parseJson(serializeJson(object.at("b"))).is_double());
        QVERIFY(parseJson(serializeJson(object.at("a"))).is_int64());
    }

    void keeps64BitIdsExact()
    {
        const QByteArray text = R"({"id":9007199254740993,"neg":-9223372036854775808})";
        const boost::json::value value = parseJson(text);
        QCOMPARE(value.at("id").as_int64(), std::int64_t(9007199254740993LL));
        QCOMPARE(value.at("neg").as_int64(), std::numeric_limits<std::int64_t>::min());
        QCOMPARE(serializeJson(value), text);
    }

    void rejectsInvalidJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>Erreur</body></html>");
        QTest::newRow("truncated") << QByteArray(R"({"a":)");
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    }
    void rejectsInvalidJson()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, parseJson(text));
        QVERIFY(!tryParseJson(text).has_value());
    }

    // JSON may escape half of a surrogate pair alone: the page is read whole, that escape
    // as U+FFFD, by every parse.
    void readsAnUnpairedSurrogateEscapeAsTheReplacementCharacter()
    {
        const QByteArray page = R"({"data":[{"id":1,"contenu":"<p>x\ud800y</p>"},{"id":2,"contenu":"\ud83d\ude00"}]})";
        const std::optional<boost::json::value> bounded = tryParseJsonWithin(page, 1 << 20).value;
        for (const boost::json::value &value : {parseJson(page), *tryParseJson(page), *bounded}) {
            const boost::json::array &items = value.at("data").as_array();
            QCOMPARE(toQString(items.at(0).at("contenu").as_string()), QStringLiteral("<p>x\uFFFDy</p>"));
            QCOMPARE(toQString(items.at(1).at("contenu").as_string()), QStringLiteral("\U0001F600"));
        }
    }

    // A text whose value would take more memory than allowed is refused before that value is
    // built; a page of records within three times its size parses whole, and its value can
    // still grow afterwards.
    void parsesWithinAMemoryLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("tooLarge");

        const auto numbers = [](int count) {
            QByteArray text = R"({"valeurs":[)";
            for (int i = 0; i < count; ++i)
                text += i ? ",1" : "1";
            return text + "]}";
        };
        boost::json::array rows;
        for (int i = 0; i < 2000; ++i) {
            rows.push_back(boost::json::object{{"id", i},
                                               {"nom", "Koné"},
                                               {"prenoms", "Ibrahim Moussa"},
                                               {"email", "ibrahim.kone" + std::to_string(i) + "@kelza.test"},
                                               {"avatar", nullptr},
                                               {"statut", 3},
                                               {"is_blocked", false},
                                               {"ville", "Abidjan"},
                                               {"created_at", "2026-01-12T10:00:00.000Z"},
                                               {"updated_at", "2026-01-12T10:00:00.000Z"}});
        }
        const QByteArray records = serializeJson(boost::json::object{{"data", std::move(rows)}, {"total", 2000}});

        const QByteArray manyNumbers = numbers(500'000);
        QTest::newRow("numbers within the limit") << numbers(1000) << qint64(1024 * 1024) << true << false;
        QTest::newRow("numbers over three times their text")
            << manyNumbers << qint64(3 * manyNumbers.size()) << false << true;
        QTest::newRow("records within three times their text")
            << records << qint64(3 * records.size()) << true << false;
        QByteArray emptyLists = "[[]";
        for (int i = 1; i < 200'000; ++i)
            emptyLists += ",[]";
        emptyLists += ']';
        QTest::newRow("empty lists over three times their text")
            << emptyLists << qint64(3 * emptyLists.size()) << false << true;
        QTest::newRow("invalid text") << QByteArray(R"({"a":)") << qint64(1024 * 1024) << false << false;
    }

    void parsesWithinAMemoryLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, limit);
        QFETCH(bool, parsed);
        QFETCH(bool, tooLarge);

        BoundedParse result = tryParseJsonWithin(text, std::size_t(limit));
        QCOMPARE(result.tooLarge, tooLarge);
        QCOMPARE(result.value.has_value(), parsed);
        if (!parsed)
            return;
        QCOMPARE(*result.value, parseJson(text));
        // Past the parse the limit no longer holds.
        boost::json::object &object = result.value->as_object();
        object["ajout"] = boost::json::array(100'000, boost::json::value(1));
        QCOMPARE(object.at("ajout").as_array().size(), std::size_t(100'000));
    }

    void writesNonFiniteNumbersAsNull_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("overflow") << QByteArray(R"({"n":1e400})") << QByteArray(R"({"n":null})");
        QTest::newRow("zero with a huge exponent") << QByteArray(R"({"n":0e400})") << QByteArray(R"({"n":null})");
        QTest::newRow("negative overflow") << QByteArray("[-1e400,2]") << QByteArray("[null,2]");
        QTest::newRow("nested") << QByteArray(R"({"a":[{"b":1e999,"c":"x"}],"d":1.5})")
                                << QByteArray(R"({"a":[{"b":null,"c":"x"}],"d":1.5E0})");
        QTest::newRow("alone") << QByteArray("1e400") << QByteArray("null");
    }
    void writesNonFiniteNumbersAsNull()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        const boost::json::value value = parseJson(text);
        QCOMPARE(serializeJson(value), written);
        QVERIFY(tryParseJson(serializeJson(value)).has_value());
        // The value itself is left as it was.
        QCOMPARE(serializeJson(value), serializeJson(parseJson(text)));
    }

    void writesNonFiniteNumbersBuiltInCodeAsNull()
    {
        boost::json::object object;
        object["nan"] = std::nan("");
        object["inf"] = toJsonValue(std::optional<double>(std::numeric_limits<double>::infinity()));
        object["ok"] = 2.5;
        QCOMPARE(serializeJson(object), QByteArray(R"({"nan":null,"inf":null,"ok":2.5E0})"));
    }

    // Pages decoded one after the other, each once the one before is gone, reuse its
    // memory: each reads back whole, with texts longer and shorter than the page before's.
    void pagesDecodedIntoTheMemoryOfThePageBeforeReadBackWhole()
    {
        for (int page = 0; page < 6; ++page) {
            boost::json::array rows;
            for (int i = 0; i < 3000; ++i) {
                const std::string name = "Équipe " + std::to_string(page) + "-" + std::to_string(i);
                rows.push_back(
                    boost::json::object{{"id", page * 10000 + i},
                                        {"nom", name + std::string(std::size_t((i * 7 + page * 13) % 300), 'x')},
                                        {"liste", boost::json::array(std::size_t(i % 5), i)}});
            }
            // From the fourth page a text too long to be cut from a chunk.
            const std::string note(std::size_t(page) * 60000, 'n');
            const QByteArray text = serializeJson(boost::json::object{{"data", std::move(rows)}, {"note", note}});
            BoundedParse parsed = tryParseJsonWithin(text, 64 * 1024 * 1024);
            QVERIFY(parsed.value);
            QCOMPARE(serializeJson(*parsed.value), text);
            releaseDecoded(std::move(*parsed.value));
            parsed.value.reset();
            QThreadPool::globalInstance()->waitForDone();
        }
    }

    // An object or an array is written without being made a value first: the same text
    // as its value's, short or longer than the piece it is written in.
    void writesObjectsAndArraysAsTheirValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        const QByteArray longName = "Équipe " + QByteArray(5000, 'x');
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("empty list") << QByteArray("[]") << QByteArray("[]");
        QTest::newRow("record") << QByteArray(R"({"id":9007199254740993,"nom":"Côte d’Ivoire","x":null})")
                                << QByteArray(R"({"id":9007199254740993,"nom":"Côte d’Ivoire","x":null})");
        const QByteArray longRecord = "{\"nom\":\"" + longName + "\",\"n\":[1,2]}";
        QTest::newRow("longer than a piece") << longRecord << longRecord;
        QTest::newRow("non-finite in a list")
            << QByteArray(R"([{"a":1e400},2.5,"b"])") << QByteArray(R"([{"a":null},2.5E0,"b"])");
    }
    void writesObjectsAndArraysAsTheirValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        const boost::json::value value = parseJson(text);
        const QByteArray direct =
            value.is_object() ? serializeJson(value.get_object()) : serializeJson(value.get_array());
        QCOMPARE(direct, written);
        QCOMPARE(serializeJson(value), written);
    }

    void convertsAccentedTextBothWays()
    {
        const QString text = QStringLiteral("Équipe de l’Été — Côte d’Ivoire 🇨🇮 «Réessayer»");
        boost::json::object object;
        object["nom"] = toJsonValue(text);
        const QByteArray serialised = serializeJson(object);
        QVERIFY(serialised.contains(text.toUtf8()));

        const boost::json::value back = parseJson(serialised);
        QCOMPARE(toQString(back.at("nom").as_string()), text);
        QCOMPARE(serializeJsonToString(back), QString::fromUtf8(serialised));
    }

    // A decoded answer is freed on a worker while a copy of one of its parts, made on the
    // same memory, is still in use here: the copy stays whole.
    void releasedAnswerLeavesCopiesOfItsPartsWhole()
    {
        boost::json::array rows;
        for (int i = 0; i < 2000; ++i)
            rows.push_back(boost::json::object{{"id", i}, {"nom", "Joueur numéro " + std::to_string(i)}});
        const QByteArray text = serializeJson(boost::json::object{{"data", std::move(rows)}});
        BoundedParse parsed = tryParseJsonWithin(text, 1024 * 1024);
        QVERIFY(parsed.value);
        const boost::json::value player = parsed.value->at("data").at(1998);
        QVERIFY(player.storage() == parsed.value->storage());

        releaseDecoded(std::move(*parsed.value));
        parsed.value.reset();
        // Taken from the same memory while the worker frees the rest.
        boost::json::value copy = player;
        copy.as_object()["ville"] = "Abidjan, quartier du Plateau";
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(serializeJson(player), QByteArray(R"({"id":1998,"nom":"Joueur numéro 1998"})"));
        QCOMPARE(serializeJson(copy),
                 QByteArray(R"({"id":1998,"nom":"Joueur numéro 1998","ville":"Abidjan, quartier du Plateau"})"));
    }

    // A value on shared memory (a decoded answer's) is freed on a worker; a value on
    // memory of its own before releaseDecoded returns, on this thread.
    void releasesSharedMemoryOnAWorker_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared memory") << true;
        QTest::newRow("memory of its own") << false;
    }

    void releasesSharedMemoryOnAWorker()
    {
        QFETCH(bool, shared);
        FreeingThreads freed;
        RecordingHeap own(freed);
        const boost::json::storage_ptr storage =
            shared ? boost::json::make_shared_resource<RecordingHeap>(freed) : boost::json::storage_ptr(&own);
        boost::json::value value(boost::json::object{{"nom", "Joueur numéro 1998 de la liste"}, {"ids", {1, 2, 3}}},
                                 storage);

        releaseDecoded(std::move(value));
        value = nullptr;
        if (!shared) {
            const std::lock_guard lock(freed.mutex);
            QVERIFY(!freed.threads.isEmpty());
        }
        QThreadPool::globalInstance()->waitForDone();
        const std::lock_guard lock(freed.mutex);
        QVERIFY(!freed.threads.isEmpty());
        for (QThread *thread : freed.threads)
            QCOMPARE(thread == QThread::currentThread(), !shared);
    }

    void writesAbsentOptionalsAsNull()
    {
        boost::json::object object;
        object["a"] = toJsonValue(std::optional<QString>());
        object["b"] = toJsonValue(std::optional<qint64>(5));
        object["c"] = toJsonValue(std::optional<double>());
        object["d"] = toJsonValue(std::optional<bool>(false));
        QCOMPARE(serializeJson(object), QByteArray(R"({"a":null,"b":5,"c":null,"d":false})"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestJsonCodec)
#include "tst_json_codec.moc"
