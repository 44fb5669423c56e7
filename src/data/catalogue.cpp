/*
 * Maps an item's two keys to the index of the first matching topic in kTopics, or -1 when none
 * matches.
 */
#include "data/catalogue.h"

namespace qz::catalogue {

int TopicOfKeys(const std::string& kulcs1, const std::string& kulcs2) {
    for (std::size_t i = 0; i < kTopics.size(); ++i) {
        const Topic& t = kTopics[i];
        // A null kulcs2 matches any key, so the keys "2" and "5" give topic 8.
        if (kulcs1 == t.kulcs1 && (!t.kulcs2 || kulcs2 == t.kulcs2)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qz::catalogue
