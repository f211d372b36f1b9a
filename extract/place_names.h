#pragma once
// The place-name fix-ups: the fixed chain of corrections every inventor and
// assignee city passes through before it is stored, so that the location
// statistics count one form of each place.

#include <string>
#include <string_view>

namespace extract {

// Whose city is being fixed up: inventors have two corrections more than
// assignees (the ".ANG." spelling and any leading number).
enum class PlaceOwner { kInventor, kAssignee };

// Strips leftover markup and "N/A" in turn, then applies only the first of
// the variant mappings (postal codes, Korean, German and Dutch forms,
// "LaFayette") whose condition holds on the city as the stripping left it.
// `country` is the entry's country; only its first two letters are tested.
std::string fix_place_name(std::string_view city, std::string_view country, PlaceOwner owner);

}  // namespace extract
