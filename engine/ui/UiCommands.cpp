/*
 * Gives test scripts commands that press, type and drag like a user, and that check what is on
 * screen. Each command returns an empty string on success or a message saying what was expected
 * and what was found. Input commands queue events and then run engine frames, so their effects
 * have happened when the command returns. Commands that read positions first call PrepareFrame, so
 * that they see the laid out scene. FindTapTarget decides whether an object can really be tapped
 * and where.
 */
#include "engine/ui/UiCommands.h"

#include "engine/ui/BackKey.h"

#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TextInputQueue.h"
#include "engine/render/Texture.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

namespace {
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Num(float v) {
    char buf[32];
    // Rounds to one decimal to keep messages short: 12.345 prints as 12.3.
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 10) / 10);
    return buf;
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

bool ParseFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // The whole string must be a number, so "12px" fails, and so do infinities and NaN. The target
    // may have been written even then, so callers must go by the result.
    return ec == std::errc() && p == e && std::isfinite(out);
}

// Whether any object (active or not) matches the name or path.
bool ExistsAtAll(const std::string& nameOrPath) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= nameOrPath.size()) {
        size_t slash = nameOrPath.find('/', start);
        if (slash == std::string::npos) slash = nameOrPath.size();
        // Empty parts are dropped: "/Menu//Play" gives Menu and Play.
        if (slash > start) parts.push_back(nameOrPath.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.empty()) return false;
    bool found = false;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (found || o.IsDestroyed()) return;
        // The first part may match at any depth; the remaining parts are then followed down from
        // that object. A failed match does not end the walk, since another object may share the
        // name.
        if (o.name == parts[0]) {
            Transform* t = &o.transform();
            for (size_t i = 1; i < parts.size() && t; ++i) t = t->Find(parts[i]);
            if (t) found = true;
        }
        for (Transform* c : o.transform().Children()) walk(c->gameObject());
    };
    for (GameObject* r : World::Current().Roots()) walk(*r);
    return found;
}

// Why keys cannot go to a text field now ("" when they can): for what they are.
std::string NoFocusedField(const TextInputQueue* text, const std::string& what) {
    if (!text) return "expected a keyboard to type with, found none";
    if (!text->Active()) return "expected a focused text field " + what + ", found none";
    return "";
}

std::string Missing(const std::string& name) {
    // Tells a wrong name apart from an object that exists but is not active, which are different
    // mistakes in a script.
    return "expected an active object " + Quote(name) + ", found " +
           (ExistsAtAll(name) ? std::string("it inactive") : std::string("none"));
}

// An object and everything on the line from it to its root or down to its
// children count as the same target for a tap.
bool Related(const GameObject* a, const GameObject* b) {
    for (const Transform* t = &a->transform(); t; t = t->parent())
        if (&t->gameObject() == b) return true;
    for (const Transform* t = &b->transform(); t; t = t->parent())
        if (&t->gameObject() == a) return true;
    return false;
}

Text* TextOf(GameObject& o) {
    // Prefers a label on the object itself, then one among its children; the wider search runs
    // only when both fail.
    if (auto* t = o.GetComponent<Text>()) return t;
    if (auto* t = o.GetComponentInChildren<Text>(false)) return t;
    return o.GetComponentInChildren<Text>(true);
}

void RunPress(Engine& engine, PointerInput& pointer, float x, float y) {
    pointer.InjectDown(x, y);
    pointer.InjectUp(x, y);
    engine.RunFrames(2);  // down in one frame, up in the next
}
}  // namespace

TapTarget FindTapTarget(const std::string& name) {
    // Settles layout and scrolling first, because the checks below depend on current rects. The
    // overload taking an object does not do this itself.
    SceneRenderer::PrepareFrame();
    GameObject* o = GameObject::Find(name);
    if (!o) {
        TapTarget t;
        t.error = Missing(name);
        return t;
    }
    return FindTapTarget(*o, name);
}

// Checks in turn that the object is visible, has its centre on the canvas and is not covered
// there. An empty error means success, and only then are x and y filled in.
TapTarget FindTapTarget(GameObject& object, const std::string& name) {
    TapTarget t;
    GameObject* o = &object;
    const Vector2 canvas = Camera::Main().canvasSize;
    Vector2 at;
    if (o->transform().isRect) {
        // A fully faded group hides its objects although they are still active.
        if (CanvasGroup::AlphaOf(*o) <= 0) {
            t.error = "expected " + Quote(name) + " to be visible, found it faded out (canvas group alpha 0)";
            return t;
        }
        const Rect r = o->transform().ScreenRect();
        if (r.w <= 0 || r.h <= 0) {
            t.error = "expected " + Quote(name) + " to have a size on screen, found " + Num(r.w) + "x" + Num(r.h);
            return t;
        }
        at = r.Center();
    } else {
        Vector3 world = o->transform().position();
        if (auto* c = o->GetComponent<BoxCollider2D>())
            world = o->transform().TransformPoint({c->offset.x, c->offset.y, 0});
        else if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->sprite) {
            // A sprite's pivot need not be its middle, so the aim is the centre of its drawn rect,
            // converted back to world space.
            const Vector2 centre = s->ScreenRect().Center();
            world = Camera::Main().ScreenToWorldPoint({centre.x, centre.y, 0});
        }
        const Vector3 s = Camera::Main().WorldToScreenPoint(world);
        at = {s.x, s.y};
        if (auto* sr = o->GetComponent<SpriteRenderer>(); sr && sr->color.a <= 0) {
            t.error = "expected " + Quote(name) + " to be visible, found its sprite colour alpha 0";
            return t;
        }
    }
    const std::string where = "(" + Num(at.x) + ", " + Num(at.y) + ")";
    // The right and bottom edges are outside: on a canvas 1920 wide, 1919.9 passes and 1920 does
    // not.
    if (at.x < 0 || at.y < 0 || at.x >= canvas.x || at.y >= canvas.y) {
        t.error = "expected " + Quote(name) + " on screen, found its centre at " + where;
        return t;
    }
    GameObject* top = EventSystem::RaycastTop(at);
    if (o->transform().isRect) {
        if (!top) {
            t.error =
                "expected " + Quote(name) + " to take the pointer at " + where + ", found no raycast target there";
            return t;
        }
        // A hit on a button's label counts as the button, and the reverse holds too.
        if (!Related(top, o)) {
            t.error =
                "expected " + Quote(name) + " on top at " + where + ", found it covered by " + Quote(PathOf(*top));
            return t;
        }
    } else {
        // Any UI element that takes the pointer here lies in front of a world object, whether
        // related to it or not.
        if (top) {
            t.error =
                "expected " + Quote(name) + " on top at " + where + ", found it covered by " + Quote(PathOf(*top));
            return t;
        }
        const Vector3 w = Camera::Main().ScreenToWorldPoint({at.x, at.y, 0});
        // Finding no collider is not an error here; only an unrelated object in front is.
        if (GameObject* hit = Physics2D::OverlapPoint({w.x, w.y}); hit && !Related(hit, o)) {
            t.error =
                "expected " + Quote(name) + " on top at " + where + ", found it covered by " + Quote(PathOf(*hit));
            return t;
        }
    }
    t.x = at.x;
    t.y = at.y;
    return t;
}

namespace {
// Where an object shows on the canvas: a UI object's rect, a world sprite's
// rect, or (a world object without a sprite) the point of its position.
bool CanvasRectOf(const std::string& name, Rect& out, std::string& error) {
    SceneRenderer::PrepareFrame();
    GameObject* o = GameObject::Find(name);
    if (!o) {
        error = Missing(name);
        return false;
    }
    if (o->transform().isRect) {
        out = o->transform().ScreenRect();
    } else if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->sprite) {
        out = s->ScreenRect();
    } else {
        const Vector3 p = Camera::Main().WorldToScreenPoint(o->transform().position());
        // An empty rect at the position, so the checks that use it test a single point.
        out = {p.x, p.y, 0, 0};
    }
    return true;
}

std::string Describe(const Rect& r) { return "(" + Num(r.x) + ", " + Num(r.y) + ") " + Num(r.w) + "x" + Num(r.h); }
}  // namespace

// Registers the commands with the runner. They keep references to the engine, the pointer and the
// runner, and plain pointers to the renderer and the text queue, so all of these must outlive the
// commands. The renderer and the text queue may be null; the commands that need them then report
// an error.
void AddUiCommands(ScriptRunner& runner, Engine& engine, PointerInput& pointer, IRenderer* renderer,
                   TextInputQueue* text) {
    using Args = const std::vector<std::string>&;
    // expect-on-screen NAME: the whole of NAME lies on the canvas.
    runner.AddCommand("expect-on-screen", 1, 1, [](Args a) -> std::string {
        Rect r;
        std::string error;
        if (!CanvasRectOf(a[0], r, error)) return error;
        const Vector2 canvas = Camera::Main().canvasSize;
        // Forgives rounding in layout: a left edge at -0.4 still counts as on screen.
        constexpr float kSlack = 0.5f;
        if (r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= canvas.x + kSlack && r.y + r.h <= canvas.y + kSlack)
            return "";
        return "expected " + Quote(a[0]) + " wholly on screen, found it at " + Describe(r);
    });
    // expect-over NAME TARGET [PIXELS]: NAME's centre is on TARGET's centre
    // (within PIXELS, default 12), as a highlight on a control should be.
    runner.AddCommand("expect-over", 2, 3, [](Args a) -> std::string {
        float tol = 12;
        if (a.size() == 3 && (!ParseFloat(a[2], tol) || tol < 0))
            return "expected a distance in pixels, found " + Quote(a[2]);
        Rect r, target;
        std::string error;
        // Stops at the first object that cannot be found, so the error names that one.
        if (!CanvasRectOf(a[0], r, error) || !CanvasRectOf(a[1], target, error)) return error;
        const Vector2 c = r.Center();
        const Vector2 t = target.Center();
        // Straight-line distance: centres 9 across and 12 down apart are 15 away and fail the
        // default of 12.
        if (std::hypot(c.x - t.x, c.y - t.y) <= tol) return "";
        return "expected " + Quote(a[0]) + " centred on " + Quote(a[1]) + " at (" + Num(t.x) + ", " + Num(t.y) +
               "), found its centre at (" + Num(c.x) + ", " + Num(c.y) + ")";
    });
    runner.AddCommand("tap", 1, 1, [&engine, &pointer](Args a) -> std::string {
        TapTarget t = FindTapTarget(a[0]);
        // Nothing is pressed when the target is hidden, off screen or covered, so a script cannot
        // tap what a user could not.
        if (!t.error.empty()) return t.error;
        RunPress(engine, pointer, t.x, t.y);
        return "";
    });
    // A key as the window's keyboard gives it; Escape is the back key, the
    // others edit the focused text field.
    runner.AddCommand("key", 1, 1, [&engine, text](Args a) -> std::string {
        // Handled before the focus check, because the back key needs no text field.
        if (a[0] == "escape") {
            BackKey::Press();
            engine.RunFrames(1);
            return "";
        }
        static const std::pair<const char*, TextInputEvent::Kind> kKeys[] = {
            {"backspace", TextInputEvent::Kind::Backspace}, {"delete", TextInputEvent::Kind::Delete},
            {"left", TextInputEvent::Kind::Left},           {"right", TextInputEvent::Kind::Right},
            {"home", TextInputEvent::Kind::Home},           {"end", TextInputEvent::Kind::End},
            {"enter", TextInputEvent::Kind::Submit},        {"tab", TextInputEvent::Kind::Next},
        };
        const auto* found =
            std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return a[0] == k.first; });
        if (found == std::end(kKeys))
            return "expected a key (escape, backspace, delete, left, right, home, end, enter, tab), found " +
                   Quote(a[0]);
        const TextInputEvent::Kind kind = found->second;
        // Must come before PushKey: it also covers a null text queue.
        if (std::string why = NoFocusedField(text, "for " + Quote(a[0])); !why.empty()) return why;
        text->PushKey(kind);
        engine.RunFrames(1);
        return "";
    });
    // type NAME TEXT: taps the text field NAME (which focuses it) and types TEXT at its end.
    runner.AddCommand("type", 2, 2, [&engine, &pointer, text](Args a) -> std::string {
        if (!text) return "expected a keyboard to type with, found none";
        TapTarget t = FindTapTarget(a[0]);
        if (!t.error.empty()) return t.error;
        GameObject* o = GameObject::Find(a[0]);
        InputField* field = o ? o->GetComponent<InputField>() : nullptr;
        // The named object may be a wrapper, so a field among its children will do.
        if (!field && o) field = o->GetComponentInChildren<InputField>();
        if (!field) return "expected a text field on " + Quote(a[0]) + ", found none";
        RunPress(engine, pointer, t.x, t.y);
        // The press ran two frames, so the focus must have changed by now; otherwise the text
        // would go to another field or be lost.
        if (!field->isFocused()) return "expected " + Quote(a[0]) + " to take the focus, found it did not";
        // The tap may leave the caret anywhere, so it is moved to the end before the text arrives.
        text->PushKey(TextInputEvent::Kind::End);
        text->PushText(a[1]);
        engine.RunFrames(1);
        return "";
    });
    // insert TEXT: types (or pastes) TEXT at the focused field's caret.
    runner.AddCommand("insert", 1, 1, [&engine, text](Args a) -> std::string {
        if (std::string why = NoFocusedField(text, "to insert into"); !why.empty()) return why;
        text->PushText(a[0]);
        engine.RunFrames(1);
        return "";
    });
    // compose [TEXT]: the input method's composition now, shown at the caret
    // but not yet typed; without TEXT (or "") it ends. insert commits it.
    runner.AddCommand("compose", 0, 1, [&engine, text](Args a) -> std::string {
        if (std::string why = NoFocusedField(text, "to compose in"); !why.empty()) return why;
        // An empty composition is passed on rather than skipped, since that is what ends the
        // current one.
        text->PushComposition(a.empty() ? "" : a[0]);
        engine.RunFrames(1);
        return "";
    });
    runner.AddCommand("tap-at", 2, 2, [&engine, &pointer](Args a) -> std::string {
        float x, y;
        if (!ParseFloat(a[0], x) || !ParseFloat(a[1], y))
            return "expected X Y in canvas pixels, found " + Quote(a[0]) + " " + Quote(a[1]);
        // Presses the point as given, without the visibility and cover checks that tap makes.
        RunPress(engine, pointer, x, y);
        return "";
    });
    runner.AddCommand("drag", 5, 5, [&engine, &pointer](Args a) -> std::string {
        float v[5];
        for (int i = 0; i < 5; ++i)
            if (!ParseFloat(a[i], v[i])) return "expected X1 Y1 X2 Y2 SECONDS, found " + Quote(a[i]);
        if (v[4] < 0) return "expected a duration of 0 seconds or more, found " + Quote(a[4]);
        // One move per fixed step, rounded up, and at least one even for 0 seconds. The small
        // subtraction keeps rounding error from adding a step: 30.0000005 gives 30, not 31.
        const int steps = std::max(1, static_cast<int>(std::ceil(v[4] / Engine::kFixedStep - 1e-6)));
        pointer.InjectDown(v[0], v[1]);
        // The press gets a frame of its own, so it is seen before the first move.
        engine.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Runs up to exactly 1, so the last move lands on the end point: four steps from 100
            // to 200 give 125, 150, 175 and 200.
            const float f = static_cast<float>(i) / steps;
            pointer.InjectMove(v[0] + (v[2] - v[0]) * f, v[1] + (v[3] - v[1]) * f);
            engine.RunFrames(1);
        }
        pointer.InjectUp(v[2], v[3]);
        engine.RunFrames(1);
        return "";
    });
    // Builds both text commands from one body; the flag is captured by value because the returned
    // function outlives this call.
    auto textCheck = [](bool contains) {
        return [contains](Args a) -> std::string {
            SceneRenderer::PrepareFrame();
            GameObject* o = GameObject::Find(a[0]);
            if (!o) return Missing(a[0]);
            Text* t = TextOf(*o);
            if (!t) return "expected a text label on " + Quote(a[0]) + ", found none";
            const bool ok = contains ? t->text.find(a[1]) != std::string::npos : t->text == a[1];
            if (ok) return "";
            return "expected " + Quote(a[0]) + (contains ? " to contain " : " to read ") + Quote(a[1]) + ", found " +
                   Quote(t->text);
        };
    };
    runner.AddCommand("expect-text", 2, 2, textCheck(false));
    runner.AddCommand("expect-text-contains", 2, 2, textCheck(true));
    runner.AddCommand("expect-active", 1, 1, [](Args a) -> std::string {
        if (GameObject::Find(a[0])) return "";
        return Missing(a[0]);
    });
    runner.AddCommand("expect-inactive", 1, 1, [](Args a) -> std::string {
        GameObject* o = GameObject::Find(a[0]);
        // An object that does not exist at all also passes.
        if (!o) return "";
        return "expected " + Quote(a[0]) + " inactive, found it active at " + Quote(PathOf(*o));
    });
    runner.AddCommand("screenshot", 1, 1, [&runner, renderer](Args a) -> std::string {
        if (!renderer) return "expected a renderer for the screenshot, found none (it could not be created)";
        const std::string& file = a[0];
        // Needs at least one character before the extension: "a.png" passes and ".png" does not.
        if (file.size() < 5 || file.substr(file.size() - 4) != ".png")
            return "expected a FILE.png name, found " + Quote(file);
        SceneRenderer::RenderFrame(*renderer);
        const std::string path = runner.OutPath(file);
        if (!renderer->SaveScreenshot(path)) return "expected to write " + Quote(path) + ", found it cannot be written";
        return "";
    });
    // expect-pixel X Y RRGGBB [TOLERANCE]: the colour drawn at a canvas pixel now ("#RRGGBB"
    // works quoted; unquoted, # starts a comment). !RRGGBB: any colour but that one.
    runner.AddCommand("expect-pixel", 3, 4, [&runner, renderer](Args a) -> std::string {
        if (!renderer) return "expected a renderer to read pixels from, found none";
        float x, y, tol = 8;
        if (!ParseFloat(a[0], x) || !ParseFloat(a[1], y))
            return "expected X Y in canvas pixels, found " + Quote(a[0]) + " " + Quote(a[1]);
        if (a.size() == 4 && (!ParseFloat(a[3], tol) || tol < 0))
            return "expected a tolerance 0-255, found " + Quote(a[3]);
        const std::string& hex = a[2];
        // The marks are read in order, "!" and then "#", so "!#ff0000" means any colour but red.
        const bool negate = !hex.empty() && hex[0] == '!';
        unsigned rgb = 0;
        const char* b = hex.data() + (negate ? 1 : 0);
        if (b != hex.data() + hex.size() && *b == '#') ++b;
        auto [p, ec] = std::from_chars(b, hex.data() + hex.size(), rgb, 16);
        // Exactly six digits must remain, because the parse alone would also accept "fff" or a
        // longer number.
        if (ec != std::errc() || p != hex.data() + hex.size() || hex.data() + hex.size() - b != 6)
            return "expected a colour RRGGBB, found " + Quote(hex);
        // Draws a fresh frame, so the pixel shows the scene as it is now and not the last frame
        // shown.
        SceneRenderer::RenderFrame(*renderer);
        const std::string path = runner.OutPath(".expect-pixel.png");
        if (!renderer->SaveScreenshot(path)) return "expected to read the frame, found it cannot be captured";
        auto shot = Texture::Decode(path, "frame", nullptr);
        // Removed before the result is checked, so a failed decode leaves no file behind either.
        std::remove(path.c_str());
        if (!shot) return "expected to read the frame, found it cannot be decoded";
        // Fractions are cut off: x 12.7 reads column 12.
        const Color got = shot->Pixel(static_cast<int>(x), static_cast<int>(y));
        const Color want = Color::Hex(rgb);
        // The largest difference in any one channel, on a 0 to 255 scale; alpha is ignored. For
        // (250, 10, 0) against (255, 0, 0) it is 10, which exceeds the default tolerance of 8.
        const float d =
            std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b)}) * 255;
        // Passes when the colour is close and wanted, or when it is not close and was given with
        // "!".
        if ((d <= tol) != negate) return "";
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(got.r * 255)),
                      static_cast<int>(std::lround(got.g * 255)), static_cast<int>(std::lround(got.b * 255)));
        return "expected " + (negate ? "a colour other than " + hex.substr(1) : hex) + " at (" + Num(x) + ", " +
               Num(y) + "), found " + buf;
    });
}

}  // namespace engine
