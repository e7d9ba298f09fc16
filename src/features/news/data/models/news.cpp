#include "features/news/data/models/news.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/person_name.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace kelza {

NewsAuthor NewsAuthor::fromJson(const boost::json::object &json)
{
    using namespace json;
    NewsAuthor author;
    author.id = readInt(json, "id");
    author.nom = readOptionalString(json, "nom");
    author.prenoms = readOptionalString(json, "prenoms");
    author.avatar = readOptionalString(json, "avatar");
    return author;
}

boost::json::object NewsAuthor::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["nom"] = toJsonValue(nom);
    out["prenoms"] = toJsonValue(prenoms);
    out["avatar"] = toJsonValue(avatar);
    return out;
}

QString NewsAuthor::fullName() const
{
    return joinNames(prenoms, nom);
}

NewsComment NewsComment::fromJson(const boost::json::object &json)
{
    using namespace json;
    NewsComment comment;
    comment.id = readInt(json, "id");
    comment.idUtilisateur = readInt(json, "id_utilisateur");
    comment.idEntre = readInt(json, "id_entre");
    comment.contenu = readString(json, "contenu");
    comment.statut = readIntOr(json, "statut", 1);
    comment.createdAt = readOptionalString(json, "created_at");
    comment.user = readOptionalRecord(json, "user", &NewsAuthor::fromJson);
    return comment;
}

boost::json::object NewsComment::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_utilisateur"] = idUtilisateur;
    out["id_entre"] = idEntre;
    out["contenu"] = toJsonValue(contenu);
    out["statut"] = statut;
    out["created_at"] = toJsonValue(createdAt);
    out["user"] = user ? boost::json::value(user->toJson()) : boost::json::value();
    return out;
}

News News::fromJson(const boost::json::object &json)
{
    using namespace json;
    News news;
    news.id = readInt(json, "id");
    news.idUtilisateur = readInt(json, "id_utilisateur");
    news.contenu = readString(json, "contenu");
    news.statut = readIntOr(json, "statut", 1);
    news.commentsCount = readIntOr(json, "comments_count", 0);
    news.likesCount = readIntOr(json, "likes_count", 0);
    news.viewsCount = readIntOr(json, "views_count", 0);
    news.liked = readBoolOr(json, "liked", false);
    news.createdAt = readOptionalString(json, "created_at");
    news.updatedAt = readOptionalString(json, "updated_at");
    news.author = readOptionalRecord(json, "author", &NewsAuthor::fromJson);
    news.comments = readOptionalRecordList(json, "comments", &NewsComment::fromJson);
    news.likedLocal = readBoolOr(json, "_liked_local", false);
    return news;
}

boost::json::object News::toJson() const
{
    using json::toJsonValue;
    boost::json::object out;
    out["id"] = id;
    out["id_utilisateur"] = idUtilisateur;
    out["contenu"] = toJsonValue(contenu);
    out["statut"] = statut;
    out["comments_count"] = commentsCount;
    out["likes_count"] = likesCount;
    out["views_count"] = viewsCount;
    out["liked"] = liked;
    out["created_at"] = toJsonValue(createdAt);
    out["updated_at"] = toJsonValue(updatedAt);
    out["author"] = author ? boost::json::value(author->toJson()) : boost::json::value();
    if (comments) {
        boost::json::array list;
        list.reserve(std::size_t(comments->size()));
        for (const NewsComment &comment : *comments)
            list.push_back(comment.toJson());
        out["comments"] = std::move(list);
    } else {
        out["comments"] = nullptr;
    }
    out["_liked_local"] = likedLocal;
    return out;
}

} // namespace kelza
