// The window's keys and input method reach the focused field's queue: the
// editing keys, typed text and the input method's compositions (a long one
// arrives in SDL's own allocation, which the pump frees).
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEventPump.h"
#include "engine/input/TextInputQueue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Editing(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, text.c_str(), sizeof e.edit.text);
    return e;
}

TEST(SdlEventPumpTest, KeysTextAndCompositionsGoToTheFocusedField) {
    engine::PointerInput pointer;
    engine::SdlEventPump pump(nullptr, pointer);
    engine::TextInputQueue text;
    pump.SetTextInput(&text);
    pump.Handle(Key(SDLK_LEFT));  // no field asks for text: nothing queued
    text.Start(Rect{0, 0, 100, 50});
    pump.Handle(Key(SDLK_LEFT));
    pump.Handle(Key(SDLK_RIGHT, true));  // a held key repeats
    pump.Handle(Key(SDLK_HOME));
    pump.Handle(Key(SDLK_END));
    pump.Handle(Key(SDLK_DELETE));
    pump.Handle(Key(SDLK_a));  // a letter comes as text, not as a key
    pump.Handle(Editing("か"));
    pump.Handle(Editing("かん"));  // only the newest composition counts
    SDL_Event ext{};
    ext.type = SDL_TEXTEDITING_EXT;
    ext.editExt.text = SDL_strdup("かんじをへんかんするとちゅうのながいもじれつ");
    pump.Handle(ext);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "漢字", sizeof typed.text.text);
    pump.Handle(typed);
    pump.Handle(Editing(""));
    text.BeginFrame();
    using K = TextInputEvent::Kind;
    const std::vector<std::pair<K, std::string>> want = {
        {K::Left, ""},     {K::Right, ""},   {K::Home, ""},
        {K::End, ""},      {K::Delete, ""},  {K::Compose, "かんじをへんかんするとちゅうのながいもじれつ"},
        {K::Text, "漢字"}, {K::Compose, ""},
    };
    std::vector<std::pair<K, std::string>> got;
    for (const TextInputEvent& e : text.Typed()) got.emplace_back(e.kind, e.text);
    EXPECT_EQ(got, want);
}

}  // namespace
