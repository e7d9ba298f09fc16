#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// The person reference of a post or of a comment.
struct NewsAuthor
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar; // a media path or address

    // Strict: a missing "id" or a value of another JSON type throws json::JsonTypeError.
    static NewsAuthor fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms", "avatar"; absent values as null.
    boost::json::object toJson() const;

    // "prenoms" then "nom", missing or empty parts left out.
    QString fullName() const;

    friend bool operator==(const NewsAuthor &, const NewsAuthor &) = default;
};

// A comment of a post; its text is plain text.
struct NewsComment
{
    qint64 id = 0;
    qint64 idUtilisateur = 0;
    qint64 idEntre = 0; // the post
    QString contenu;
    qint64 statut = 1;
    std::optional<QString> createdAt;
    std::optional<NewsAuthor> user;

    // Strict: a missing "id", "id_utilisateur", "id_entre" or "contenu", or a value of
    // another JSON type, throws json::JsonTypeError. Numbers keep their integer part.
    static NewsComment fromJson(const boost::json::object &json);
    // The seven keys in a fixed order; absent values as null.
    boost::json::object toJson() const;

    friend bool operator==(const NewsComment &, const NewsComment &) = default;
};

// A news post: a short HTML article of a signed-in user.
struct News
{
    qint64 id = 0; // negative for a post created offline
    qint64 idUtilisateur = 0; // the author
    QString contenu; // an HTML fragment
    qint64 statut = 1; // 1: published
    qint64 commentsCount = 0;
    qint64 likesCount = 0;
    qint64 viewsCount = 0;
    bool liked = false; // as the server last said, for the signed-in user
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<NewsAuthor> author;
    // Only the detail answer carries them; none when it is missing (not an empty list).
    std::optional<QList<NewsComment>> comments;
    bool likedLocal = false; // liked here since the last server copy; never sent

    // Strict: a missing "id", "id_utilisateur" or "contenu", a value of another JSON type
    // (a number sent as text, a "liked" that is no boolean, an "author" or comment that is
    // no object) throws json::JsonTypeError. Numbers keep their integer part.
    static News fromJson(const boost::json::object &json);
    // The thirteen keys in a fixed order, nulls included; what the cache holds.
    boost::json::object toJson() const;

    // Liked as the server said or here since.
    bool isLiked() const { return liked || likedLocal; }

    friend bool operator==(const News &, const News &) = default;
};

} // namespace kelza
