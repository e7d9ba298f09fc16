/*
 * Finds a team by its name and gives a user an official post, both directly on the record store.
 */
#include "demo_records.h"

#include "store_tables.h"

namespace kelza::devserver::demo_records {

// Exact, case-sensitive match; the first team wins. Callers must check for an empty object before
// using its id.
QJsonObject teamNamed(const RecordStore &store, const QString &name)
{
    return store
        .findFirst(tables::teams,
                   [&name](const QJsonObject &t) { return t.value(QStringLiteral("nom")).toString() == name; })
        .value_or(QJsonObject());
}

// Inserts without looking for an existing post, so calling it twice gives two records.
void addOfficialPost(RecordStore &store, const QJsonObject &official, const QString &post, const QString &createdAt)
{
    store.insert(tables::positions,
                 {{QStringLiteral("id_utilisateur"), recordId(official)},
                  {QStringLiteral("id_equipe"), QJsonValue::Null},
                  {QStringLiteral("poste"), post},
                  {QStringLiteral("categorie"), QJsonValue::Null},
                  {QStringLiteral("type"), QStringLiteral("Officiels")},
                  {QStringLiteral("statut"), 1},
                  {QStringLiteral("created_at"), createdAt}});
}

} // namespace kelza::devserver::demo_records
