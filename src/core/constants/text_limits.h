#pragma once

// The longest text the server takes in each kind of field, in characters (UTF-16 code units,
// as the server counts them): a field is given its limit, so that a text past it is refused
// before it is sent, saying by how much.
namespace kelza::text_limits {

// A person's or a team's name ("nom").
inline constexpr int name = 100;
// A person's first names ("prenoms").
inline constexpr int firstNames = 150;
// A place: a team's seat, a match's ground ("lieu").
inline constexpr int place = 150;
// An e-mail address, or what a user signs in with.
inline constexpr int email = 254;
inline constexpr int telephone = 32;
inline constexpr int password = 128;
// A verification code.
inline constexpr int code = 16;
// A content ("contenu"): a news post as the HTML sent, a comment, an activity's description.
inline constexpr int content = 20000;
// Any other text.
inline constexpr int otherText = 1000;

} // namespace kelza::text_limits
