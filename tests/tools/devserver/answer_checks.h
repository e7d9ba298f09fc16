#pragma once

#include "answer_bound.h"
#include "list_window.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace kelza::devserver::test {

// What an answer of the local server must keep whatever is stored, each broken rule as a
// line: its text under 1 MB; no list inside an item of a list longer than that bound, no item
// larger than an item may be unless the lists inside it are empty; and a list that holds
// fewer items than it has (its count beside it: "<key>_total", a page's "total") is full: a
// page of its size, a list at the count a list read whole holds, a list inside an item at its
// bound or in an item near its size, or else an answer without room for one more item as
// large as its largest.
class AnswerChecks
{
public:
    static QStringList faults(const QByteArray &body)
    {
        AnswerChecks checks(body);
        if (body.size() >= 1000 * 1000 || body.size() > answerBounds.answerBytes)
            checks.m_faults.append(QStringLiteral("%1 bytes").arg(body.size()));
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (document.isArray())
            checks.list(document.array(), QStringLiteral("answer"), false);
        else if (document.isObject())
            checks.object(document.object(), QStringLiteral("answer"), false, -1);
        return checks.m_faults;
    }

private:
    explicit AnswerChecks(const QByteArray &body)
        : m_answerBytes(body.size())
    { }

    // Whether the value holds a list that is not empty.
    static bool holdsItems(const QJsonValue &value)
    {
        if (value.isArray())
            return !value.toArray().isEmpty();
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (holdsItems(member.value()))
                return true;
        }
        return false;
    }

    static qsizetype largestItem(const QJsonArray &items)
    {
        qsizetype largest = 0;
        for (const QJsonValue &item : items)
            largest = std::max(largest, sizeOf(item));
        return largest;
    }

    static qsizetype sizeOf(const QJsonValue &value)
    {
        if (value.isObject())
            return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).size();
        if (value.isArray())
            return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).size();
        return 0;
    }

    // `itemSize`: the size of the item of a list the object lies in, -1 outside any.
    void object(const QJsonObject &object, const QString &path, bool inItem, qsizetype itemSize)
    {
        for (auto member = object.begin(); member != object.end(); ++member) {
            const QString memberPath = path + QLatin1Char('.') + member.key();
            if (member.value().isObject()) {
                this->object(member.value().toObject(), memberPath, inItem, itemSize);
                continue;
            }
            if (!member.value().isArray())
                continue;
            const QJsonArray items = member.value().toArray();
            list(items, memberPath, inItem);
            const bool page = member.key() == u"data" && object.contains(QStringLiteral("total"));
            const QJsonValue told =
                page ? object.value(QStringLiteral("total")) : object.value(member.key() + QStringLiteral("_total"));
            if (told.isUndefined() || told.toInteger() <= items.size())
                continue;
            if (page && pageIsWhole(object, items.size()))
                continue;
            if (inItem
                    ? items.size() == answerBounds.embeddedItems || itemSize > answerBounds.itemBytes / 2
                    : isCountWindow(items.size()) || m_answerBytes + largestItem(items) + 1 > answerBounds.answerBytes)
                continue;
            m_faults.append(QStringLiteral("%1 holds %2 of %3 with room for more")
                                .arg(memberPath)
                                .arg(items.size())
                                .arg(told.toInteger()));
        }
    }

    void list(const QJsonArray &items, const QString &path, bool inItem)
    {
        if (inItem && items.size() > answerBounds.embeddedItems)
            m_faults.append(QStringLiteral("%1 holds %2 items in an item").arg(path).arg(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonValue item = items.at(i);
            const qsizetype size = sizeOf(item);
            const QString itemPath = path + QStringLiteral("[%1]").arg(i);
            if (size > answerBounds.itemBytes && holdsItems(item))
                m_faults.append(QStringLiteral("%1 takes %2 bytes with its lists").arg(itemPath).arg(size));
            if (item.isObject())
                object(item.toObject(), itemPath, true, size);
            else if (item.isArray())
                list(item.toArray(), itemPath, true);
        }
    }

    // Whether a page holds what its figures say: "per_page" items, fewer on the last page.
    static bool pageIsWhole(const QJsonObject &page, qsizetype shown)
    {
        const qint64 perPage = page.value(QStringLiteral("per_page")).toInteger();
        const qint64 current = page.value(QStringLiteral("current_page")).toInteger(1);
        const qint64 total = page.value(QStringLiteral("total")).toInteger();
        return perPage > 0 && shown == qBound<qint64>(0, total - (current - 1) * perPage, perPage);
    }

    static bool isCountWindow(qsizetype shown)
    {
        for (const ListWindow &window :
             {messagesWindow, commentsWindow, directoryWindow, myGroupsWindow, threadsWindow}) {
            if (shown == window.maxItems)
                return true;
        }
        return false;
    }

    qsizetype m_answerBytes;
    QStringList m_faults;
};

} // namespace kelza::devserver::test
