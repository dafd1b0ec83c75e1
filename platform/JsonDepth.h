#pragma once
// The JSON files the game reads (settings, game data, sheet indexes) nest a few
// levels; a file nested thousands deep would overflow the stack of whatever
// walks it later. Every reader of such a file parses it here, which refuses
// one nested deeper than the limit.
#include <nlohmann/json.hpp>

#include <utility>

constexpr int kMaxJsonDepth = 256;

// The parsed text; a discarded value when it is not JSON or nests deeper than
// maxDepth (then *tooDeep is set). Nothing deep is ever built.
template <class Json = nlohmann::json, class Input>
Json ParseShallowJson(Input&& input, bool* tooDeep = nullptr, int maxDepth = kMaxJsonDepth) {
    bool deep = false;
    typename Json::parser_callback_t keep = [&](int depth, typename Json::parse_event_t, Json&) {
        if (depth > maxDepth) deep = true;
        return !deep;
    };
    Json j = Json::parse(std::forward<Input>(input), keep, false);
    if (tooDeep) *tooDeep = deep;
    if (deep) return Json(Json::value_t::discarded);
    return j;
}
