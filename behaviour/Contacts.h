// Where the help text and the About box send the user's mail.
#pragma once

namespace quorvex {

inline constexpr char AuthorMailAddress[] = "brannoc@example.org";
inline constexpr char ContributorMailAddress[] = "quellin@example.org";

}  // namespace quorvex
