#include "platform/json/json_codec.h"

#include "platform/async/on_worker.h"
#include "platform/json/json_type_error.h"
#include "platform/json/recycled_chunks.h"
#include "platform/json/unpaired_surrogates.h"

#include <boost/json/parse.hpp>
#include <boost/json/parser.hpp>
#include <boost/json/serializer.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace kelza::json {

namespace {

std::optional<boost::json::value> parseOrError(QByteArrayView utf8, boost::system::error_code &error)
{
    boost::json::value value =
        boost::json::parse(boost::json::string_view(utf8.data(), std::size_t(utf8.size())), error);
    // The parser tells a half pair from other faults only at times ("\ud800x" is a syntax
    // error): a text that does not parse is read again once its half pairs are replaced.
    if (error) {
        if (const std::optional<QByteArray> repaired = withUnpairedSurrogatesReplaced(utf8))
            return parseOrError(*repaired, error);
    }
    if (error)
        return std::nullopt;
    return value;
}

bool isNonFinite(const boost::json::value &value)
{
    return value.is_double() && !std::isfinite(value.get_double());
}

bool holdsNonFinite(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::double_:
        return isNonFinite(value);
    case boost::json::kind::array:
        for (const boost::json::value &element : value.get_array()) {
            if (holdsNonFinite(element))
                return true;
        }
        return false;
    case boost::json::kind::object:
        for (const auto &entry : value.get_object()) {
            if (holdsNonFinite(entry.value()))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// Replaces every NaN and infinity in place by null.
void nullNonFinite(boost::json::value &value)
{
    if (isNonFinite(value)) {
        value = nullptr;
    } else if (value.is_array()) {
        for (boost::json::value &element : value.get_array())
            nullNonFinite(element);
    } else if (value.is_object()) {
        for (auto &entry : value.get_object())
            nullNonFinite(entry.value());
    }
}

// The memory one parse takes, counted against a limit: past it, taking more throws until
// the limit is lifted.
class MemoryLimit
{
public:
    struct Exhausted : std::bad_alloc
    { };

    explicit MemoryLimit(std::size_t limit)
        : m_limit(limit)
    { }

    void take(std::size_t bytes)
    {
        if (m_limited && (bytes > m_limit || m_used > m_limit - bytes))
            throw Exhausted();
        m_used += bytes;
    }
    void give(std::size_t bytes) { m_used -= bytes; }
    void lift() { m_limited = false; }

private:
    std::size_t m_limit;
    std::size_t m_used = 0;
    bool m_limited = true;
};

// The parser's working space: the global heap, counted.
class CountedHeap final : public boost::json::memory_resource
{
public:
    explicit CountedHeap(MemoryLimit &limit)
        : m_limit(limit)
    { }

private:
    void *do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        m_limit.take(bytes);
        return ::operator new(bytes, std::align_val_t(alignment));
    }

    void do_deallocate(void *pointer, std::size_t bytes, std::size_t alignment) override
    {
        m_limit.give(bytes);
        ::operator delete(pointer, bytes, std::align_val_t(alignment));
    }

    bool do_is_equal(const boost::json::memory_resource &other) const noexcept override { return this == &other; }

    MemoryLimit &m_limit;
};

// The value's memory, counted: cut from chunks that all go back together with the value,
// to be used again by the values decoded next (see RecycledChunks). A page of records is a
// million small pieces; from the global heap each would carry its own bookkeeping (a
// quarter more memory) and be freed one by one on the thread that drops the value. A
// large piece (a long list, a long text) gets memory of its own.
class ValueBlocks final : public boost::json::memory_resource
{
public:
    explicit ValueBlocks(std::shared_ptr<MemoryLimit> limit)
        : m_limit(std::move(limit))
    { }

    ~ValueBlocks() override
    {
        for (void *chunk : m_chunks)
            RecycledChunks::shared().giveBack(chunk);
        for (const LargePiece &piece : m_large)
            ::operator delete(piece.pointer, piece.bytes, std::align_val_t(piece.alignment));
    }

    ValueBlocks(const ValueBlocks &) = delete;
    ValueBlocks &operator=(const ValueBlocks &) = delete;

private:
    // From this size a piece is not cut from a chunk: at most an eighth of a chunk is left
    // unused when the next piece does not fit.
    static constexpr std::size_t largeBytes = RecycledChunks::chunkBytes / 8;

    struct LargePiece
    {
        void *pointer;
        std::size_t bytes;
        std::size_t alignment;
    };

    void *do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        m_limit->take(bytes);
        bytes = std::max<std::size_t>(bytes, 1);
        if (bytes > largeBytes || alignment > RecycledChunks::chunkAlignment) {
            m_large.reserve(m_large.size() + 1);
            void *pointer = ::operator new(bytes, std::align_val_t(alignment));
            m_large.push_back({pointer, bytes, alignment});
            return pointer;
        }
        void *pointer = m_free;
        if (!pointer || !std::align(alignment, bytes, pointer, m_room)) {
            m_chunks.reserve(m_chunks.size() + 1);
            pointer = RecycledChunks::shared().take();
            m_chunks.push_back(pointer);
            m_room = RecycledChunks::chunkBytes;
        }
        m_free = static_cast<char *>(pointer) + bytes;
        m_room -= bytes;
        return pointer;
    }

    // A piece given back stays in its chunk until the value goes. Touching nothing, it
    // lets a worker free one value while this thread keeps using another part of the
    // same memory (see releaseDecoded).
    void do_deallocate(void *, std::size_t, std::size_t) override { }

    bool do_is_equal(const boost::json::memory_resource &other) const noexcept override { return this == &other; }

    std::shared_ptr<MemoryLimit> m_limit;
    std::vector<void *> m_chunks;
    std::vector<LargePiece> m_large;
    void *m_free = nullptr;
    std::size_t m_room = 0;
};

bool holdsNothing(const boost::json::value &value)
{
    return value.is_null();
}

template<typename Container>
bool holdsNothing(const Container &container)
{
    return container.empty();
}

template<typename Json>
void releaseOnWorkerWhenShared(Json value)
{
    if (!value.storage().is_shared() || holdsNothing(value))
        return;
    // Moved, so still in its own memory: the worker frees it and nothing else.
    releaseOnWorker(std::move(value));
}

bool holdsNonFinite(const boost::json::object &object)
{
    return std::any_of(object.begin(), object.end(),
                       [](const boost::json::key_value_pair &entry) { return holdsNonFinite(entry.value()); });
}

bool holdsNonFinite(const boost::json::array &array)
{
    return std::any_of(array.begin(), array.end(),
                       [](const boost::json::value &element) { return holdsNonFinite(element); });
}

// The JSON text of a value, an object or an array holding no NaN or infinity. A text of
// up to a few kilobytes (a record) is written in one piece and copied once.
template<typename Json>
QByteArray writeJson(const Json &json)
{
    boost::json::serializer serializer;
    serializer.reset(&json);
    char piece[4096];
    const boost::json::string_view first = serializer.read(piece, sizeof piece);
    QByteArray text(first.data(), qsizetype(first.size()));
    while (!serializer.done()) {
        const boost::json::string_view next = serializer.read(piece, sizeof piece);
        text.append(next.data(), qsizetype(next.size()));
    }
    return text;
}

// The JSON text, with every NaN and infinity written as null.
template<typename Json>
QByteArray serializeFinite(const Json &json)
{
    if (!holdsNonFinite(json))
        return writeJson(json);
    boost::json::value copy(json);
    nullNonFinite(copy);
    return writeJson(copy);
}

} // namespace

boost::json::value parseJson(QByteArrayView utf8)
{
    boost::system::error_code error;
    std::optional<boost::json::value> value = parseOrError(utf8, error);
    if (!value)
        throw JsonParseError("invalid JSON: " + error.message());
    return std::move(*value);
}

std::optional<boost::json::value> tryParseJson(QByteArrayView utf8)
{
    boost::system::error_code error;
    return parseOrError(utf8, error);
}

namespace {

BoundedParse parseWithinLimit(QByteArrayView utf8, std::size_t maxBytes, boost::system::error_code &error)
{
    // The storage hands out a wrapper of the resource, never the resource itself: the limit
    // is reached through a pointer of its own.
    const auto limit = std::make_shared<MemoryLimit>(maxBytes);
    const boost::json::storage_ptr storage = boost::json::make_shared_resource<ValueBlocks>(limit);
    BoundedParse result;
    try {
        // The working space and the value count against the same limit.
        CountedHeap workspace(*limit);
        boost::json::parser parser(&workspace);
        parser.reset(storage);
        parser.write(utf8.data(), std::size_t(utf8.size()), error);
        if (!error)
            result.value = parser.release();
    } catch (const MemoryLimit::Exhausted &) {
        result.tooLarge = true;
    }
    // The value may change later (a reader adds a member): only the parse is bounded.
    limit->lift();
    return result;
}

} // namespace

BoundedParse tryParseJsonWithin(QByteArrayView utf8, std::size_t maxBytes)
{
    boost::system::error_code error;
    BoundedParse result = parseWithinLimit(utf8, maxBytes, error);
    if (error) {
        if (const std::optional<QByteArray> repaired = withUnpairedSurrogatesReplaced(utf8))
            return parseWithinLimit(*repaired, maxBytes, error);
    }
    return result;
}

void releaseDecoded(boost::json::value value)
{
    releaseOnWorkerWhenShared(std::move(value));
}

void releaseDecoded(boost::json::object value)
{
    releaseOnWorkerWhenShared(std::move(value));
}

void releaseDecoded(boost::json::array value)
{
    releaseOnWorkerWhenShared(std::move(value));
}

// Boost.JSON writes a non-finite number as Infinity or NaN, which no JSON reader accepts
// (and a number too large for a double, such as 1e400, is read as one).
QByteArray serializeJson(const boost::json::value &value)
{
    return serializeFinite(value);
}

QByteArray serializeJson(const boost::json::object &object)
{
    return serializeFinite(object);
}

QByteArray serializeJson(const boost::json::array &array)
{
    return serializeFinite(array);
}

QString serializeJsonToString(const boost::json::value &value)
{
    return QString::fromUtf8(serializeJson(value));
}

} // namespace kelza::json
