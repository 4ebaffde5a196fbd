#pragma once

#include <algorithm>
#include <vector>

// Calls `call` for each item of `list` as it stands now, skipping any that the calls before it
// took out of the list: a data source or link may leave (or another join) while it is notified.
template <typename T, typename Call> void ForEachStillListed(const std::vector<T*>& list, Call&& call)
{
    const std::vector<T*> items = list;
    for (T* item : items) {
        if (std::find(list.begin(), list.end(), item) != list.end()) {
            call(item);
        }
    }
}
