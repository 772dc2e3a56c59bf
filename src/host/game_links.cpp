/*
 * Builds both results from kApplicationId, so the store link carries the same id.
 */
#include "host/game_links.hpp"

#include "host/build_identity.hpp"

namespace host {

std::string ApplicationId() {
    return kApplicationId;
}

std::string StorePageLink() {
    return std::string("https://play.google.com/store/apps/details?id=") + kApplicationId;
}

}  // namespace host
