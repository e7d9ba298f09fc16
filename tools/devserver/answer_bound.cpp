#include "answer_bound.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace kelza::devserver {

const QStringList listsOldestFirst = {QStringLiteral("game_events"), QStringLiteral("evenements"),
                                      QStringLiteral("comments")};

namespace {

// One object or list open while an answer's text is read.
struct OpenValue
{
    bool isList = false;
    bool inItem = false; // inside an item of a list
    qsizetype items = 0;
    qsizetype itemStart = -1; // where the list's current item starts; -1 between items
};

// Just past the JSON string that starts at `begin` (its opening quote).
qsizetype afterJsonString(QByteArrayView text, qsizetype begin)
{
    for (qsizetype at = begin + 1; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// Whether the JSON text keeps the bounds already: read once, nothing built.
bool keepsBounds(QByteArrayView text, const AnswerBounds &bounds)
{
    if (text.size() > bounds.answerBytes)
        return false;
    QVarLengthArray<OpenValue, 16> open;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (!open.isEmpty() && open.back().isList && open.back().itemStart < 0 && c != ']') {
            open.back().itemStart = at;
            ++open.back().items;
        }
        switch (c) {
        case '"':
            at = afterJsonString(text, at) - 1;
            break;
        case '{':
        case '[': {
            const bool inItem = !open.isEmpty() && (open.back().isList || open.back().inItem);
            open.append({c == '[', inItem});
            break;
        }
        case ',':
        case ']':
        case '}':
            if (!open.isEmpty() && open.back().isList) {
                OpenValue &list = open.back();
                if (list.itemStart >= 0 && at - list.itemStart > bounds.itemBytes)
                    return false;
                list.itemStart = -1;
                if (c == ']' && list.inItem && list.items > bounds.embeddedItems)
                    return false;
            }
            if (c != ',' && !open.isEmpty())
                open.pop_back();
            break;
        default:
            break;
        }
    }
    return true;
}

// The length of the compact JSON text of `value`.
qsizetype jsonSize(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).size();
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).size();
    // Within a list: "[value]".
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).size() - 2;
}

// Whether `object` tells already how many items its list `key` has: a page's "total" counts
// its "data".
bool tellsListTotal(const QJsonObject &object, const QString &key)
{
    return object.contains(key + QStringLiteral("_total")) ||
        (key == QLatin1String("data") && object.contains(QStringLiteral("total")));
}

// Tells beside the list `key` of `object` how many items it had: "<key>_total", unless the
// object tells it already.
void setListTotal(QJsonObject &object, const QString &key, qsizetype count)
{
    if (!tellsListTotal(object, key))
        object.insert(key + QStringLiteral("_total"), count);
}

// A value with the length of its text.
struct SizedValue
{
    QJsonValue value;
    qsizetype bytes = 0;
};

// Brings a parsed answer within the bounds, as boundedAnswer() says.
class AnswerShaper
{
public:
    AnswerShaper(const QStringList &oldestFirst, const AnswerBounds &bounds)
        : m_oldestFirst(oldestFirst)
        , m_bounds(bounds)
    { }

    QJsonValue shaped(const QJsonValue &answer) const
    {
        const QJsonValue value = shapedValue(answer, false);
        if (jsonSize(value) <= m_bounds.answerBytes)
            return value;
        return withinAnswer(value);
    }

private:
    // One list of the answer that lies in no item, while the answer's room is shared.
    struct OwnList
    {
        QStringList path; // the keys leading to it; none for the answer itself
        QJsonArray items;
        bool keepsLast = false;
        bool toldTotal = true; // its object tells its count already (or it is the answer)
        QList<qsizetype> sizes; // of the items, in the order they are taken
        qsizetype totalBytes = 0; // of its count beside it, when it has to be told
        qsizetype taken = 0;
    };

    bool keepsLast(const QString &key) const { return m_oldestFirst.contains(key) || listsOldestFirst.contains(key); }

    QJsonValue shapedValue(const QJsonValue &value, bool inItem) const
    {
        if (value.isObject())
            return shapedObject(value.toObject(), inItem);
        if (value.isArray())
            return shapedList(value.toArray(), QString(), inItem);
        return value;
    }

    QJsonObject shapedObject(QJsonObject object, bool inItem) const
    {
        const QStringList keys = object.keys();
        for (const QString &key : keys) {
            const QJsonValue member = object.value(key);
            if (member.isArray()) {
                const QJsonArray items = member.toArray();
                const QJsonArray kept = shapedList(items, key, inItem);
                object.insert(key, kept);
                if (kept.size() < items.size())
                    setListTotal(object, key, items.size());
            } else if (member.isObject()) {
                object.insert(key, shapedObject(member.toObject(), inItem));
            }
        }
        return object;
    }

    // The items the list keeps, in its order, each within the bounds (those that cannot be
    // are left out): within an item of a list at most so many, in the answer's own lists no
    // more than could fit in the answer.
    QJsonArray shapedList(const QJsonArray &items, const QString &key, bool inItem) const
    {
        const bool last = keepsLast(key);
        QList<QJsonValue> kept;
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (inItem ? kept.size() == m_bounds.embeddedItems : bytes > m_bounds.answerBytes)
                break;
            const QJsonValue item = shapedValue(items.at(last ? items.size() - 1 - i : i), true);
            SizedValue sized{item, jsonSize(item)};
            if (sized.bytes > m_bounds.itemBytes) {
                const std::optional<SizedValue> shortened = fitted(item);
                if (!shortened)
                    continue;
                sized = *shortened;
            }
            kept.append(sized.value);
            bytes += sized.bytes + 1;
        }
        if (last)
            std::reverse(kept.begin(), kept.end());
        QJsonArray list;
        for (const QJsonValue &item : std::as_const(kept))
            list.append(item);
        return list;
    }

    // `item`, too large for an item, with the lists inside it cut to the most items that let
    // it fit, or empty when it does not fit even so (what is left, texts of bounded length, is
    // kept); none when that is more than a whole answer holds.
    std::optional<SizedValue> fitted(const QJsonValue &item) const
    {
        SizedValue best{withListsCut(item, 0), 0};
        best.bytes = jsonSize(best.value);
        if (best.bytes > m_bounds.answerBytes)
            return std::nullopt;
        if (best.bytes > m_bounds.itemBytes)
            return best;
        // Its lists hold at most embeddedItems, and do not fit so.
        qsizetype fits = 0;
        qsizetype tooMany = m_bounds.embeddedItems;
        while (tooMany - fits > 1) {
            const qsizetype middle = (fits + tooMany) / 2;
            SizedValue candidate{withListsCut(item, middle), 0};
            candidate.bytes = jsonSize(candidate.value);
            if (candidate.bytes <= m_bounds.itemBytes) {
                best = candidate;
                fits = middle;
            } else {
                tooMany = middle;
            }
        }
        return best;
    }

    // `value` with every list inside it cut to at most `maxItems`.
    QJsonValue withListsCut(const QJsonValue &value, qsizetype maxItems) const
    {
        if (value.isArray())
            return cutList(value.toArray(), QString(), maxItems);
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        const QStringList keys = object.keys();
        for (const QString &key : keys) {
            const QJsonValue member = object.value(key);
            if (member.isArray()) {
                const QJsonArray items = member.toArray();
                const QJsonArray kept = cutList(items, key, maxItems);
                object.insert(key, kept);
                if (kept.size() < items.size())
                    setListTotal(object, key, items.size());
            } else if (member.isObject()) {
                object.insert(key, withListsCut(member, maxItems));
            }
        }
        return object;
    }

    QJsonArray cutList(const QJsonArray &items, const QString &key, qsizetype maxItems) const
    {
        const qsizetype count = std::min(items.size(), maxItems);
        const qsizetype from = keepsLast(key) ? items.size() - count : 0;
        QJsonArray kept;
        for (qsizetype i = from; i < from + count; ++i)
            kept.append(withListsCut(items.at(i), maxItems));
        return kept;
    }

    // The lists of `object` and of the objects in it, not those inside their items.
    void collectOwnLists(const QJsonObject &object, const QStringList &path, QList<OwnList> &lists) const
    {
        for (auto member = object.begin(); member != object.end(); ++member) {
            const QStringList memberPath = path + QStringList{member.key()};
            if (member.value().isArray()) {
                lists.append({memberPath, member.value().toArray(), keepsLast(member.key()),
                              tellsListTotal(object, member.key())});
            } else if (member.value().isObject())
                collectOwnLists(member.value().toObject(), memberPath, lists);
        }
    }

    // `value` with the list at `path` (from its key `depth`) replaced by `items`, which had
    // `count` items before (-1: as many).
    static QJsonValue withListAt(const QJsonValue &value, const QStringList &path, qsizetype depth,
                                 const QJsonArray &items, qsizetype count)
    {
        if (depth == path.size())
            return items;
        QJsonObject object = value.toObject();
        const QString &key = path.at(depth);
        if (depth + 1 < path.size()) {
            object.insert(key, withListAt(object.value(key), path, depth + 1, items, count));
            return object;
        }
        object.insert(key, items);
        if (count > items.size())
            setListTotal(object, key, count);
        return object;
    }

    // The answer, too large, with its own lists taking their items in turn while it has room.
    QJsonValue withinAnswer(const QJsonValue &answer) const
    {
        QList<OwnList> lists;
        if (answer.isArray())
            lists.append({{}, answer.toArray(), keepsLast(QString())});
        else if (answer.isObject())
            collectOwnLists(answer.toObject(), {}, lists);
        QJsonValue bare = answer;
        for (const OwnList &list : std::as_const(lists))
            bare = withListAt(bare, list.path, 0, QJsonArray(), -1);
        qsizetype room = m_bounds.answerBytes - jsonSize(bare);
        for (OwnList &list : lists) {
            // ,"<key>_total":<count>, beside the list while it does not hold all its items.
            if (!list.toldTotal)
                list.totalBytes = list.path.last().size() + 10 + QByteArray::number(list.items.size()).size();
            if (!list.items.isEmpty())
                room -= list.totalBytes;
            for (qsizetype i = 0; i < list.items.size(); ++i)
                list.sizes.append(jsonSize(list.items.at(list.keepsLast ? list.items.size() - 1 - i : i)));
        }
        // In turn, each list takes its next item while the answer has room for it, until none
        // can; its last item takes the room of its count.
        for (bool moved = true; moved;) {
            moved = false;
            for (OwnList &list : lists) {
                if (list.taken == list.sizes.size())
                    continue;
                qsizetype cost = list.sizes.at(list.taken) + (list.taken > 0 ? 1 : 0);
                if (list.taken + 1 == list.sizes.size())
                    cost -= list.totalBytes;
                if (cost > room)
                    continue;
                room -= cost;
                ++list.taken;
                moved = true;
            }
        }
        QJsonValue within = answer;
        for (const OwnList &list : std::as_const(lists)) {
            const qsizetype from = list.keepsLast ? list.items.size() - list.taken : 0;
            QJsonArray kept;
            for (qsizetype i = from; i < from + list.taken; ++i)
                kept.append(list.items.at(i));
            within = withListAt(within, list.path, 0, kept, list.items.size());
        }
        return within;
    }

    const QStringList &m_oldestFirst;
    const AnswerBounds &m_bounds;
};

} // namespace

QByteArray boundedAnswer(const QByteArray &text, const QStringList &oldestFirst, const AnswerBounds &bounds)
{
    if (keepsBounds(text, bounds))
        return text;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return text;
    const AnswerShaper shaper(oldestFirst, bounds);
    const QJsonValue shaped =
        shaper.shaped(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    if (shaped.isArray())
        return QJsonDocument(shaped.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(shaped.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace kelza::devserver
