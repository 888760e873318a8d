#pragma once
// Storing a property group with its location's count.
#include <functional>

class TdtmKarrow;

// Stores the property group `dm` holds in edit or insert, with its
// location's count in the same transaction: a group's first store counts
// its location, a stored group moved counts the new one and gives one back
// to the old one, any other save counts nothing. `more` runs in that
// transaction after the post (the caller's audit row and rows taken
// along). Raises on failure, all of it rolled back and the group left in
// edit (or insert) with the officer's values.
void PostPropertyGroup(TdtmKarrow &dm, const std::function<void()> &more = {});
// The same with the post made by `post` instead of the dataset's own (a
// release that checks the rows as stored first).
void PostPropertyGroup(TdtmKarrow &dm, const std::function<void()> &post, const std::function<void()> &more);
