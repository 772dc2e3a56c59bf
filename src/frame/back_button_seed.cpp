/*
 * Lets scene files set the entry text, through a field table built once.
 */
#include "frame/back_button_seed.hpp"

namespace frame {

const engine::FieldTable& BackButtonSeed::Fields() const {
    static const auto table =
        engine::Fields<BackButtonSeed>().Add("entry", &BackButtonSeed::entry).Build();
    return table;
}

}  // namespace frame
