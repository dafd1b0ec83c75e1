/*
 * Turns a sprite sheet's JSON index into checked entries, then turns those entries into sprites on
 * a loaded picture. Parse comes first and needs only the text, so an index can be checked before
 * its picture exists; Cut then runs on the result with the texture. Faults in the index as a whole
 * make Parse return nothing, while a fault in one sprite is reported and costs only that sprite,
 * or only its border. Bounds are tested twice, against the size the index declares and against the
 * real picture.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/AssetPath.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

// Tests the type before reading, because the JSON library throws when asked for a double from a
// string. On false, *out keeps its old value.
bool Number(const Json& obj, const char* key, double* out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    *out = it->get<double>();
    return true;
}
}  // namespace

// Returns nullopt with *error set when the index is unusable. A returned sheet may still lack
// sprites, each noted in problems; both pointers may be null.
std::optional<SpriteSheet> SpriteSheet::Parse(const std::string& text, const std::string& sheetName, std::string* error,
                                              std::vector<std::string>* problems) {
    auto fail = [&](const std::string& why) -> std::optional<SpriteSheet> {
        if (error) *error = "sprite sheet " + sheetName + ": " + why;
        return std::nullopt;
    };
    auto problem = [&](const std::string& why) {
        if (problems) problems->push_back("sprite sheet " + sheetName + ": " + why);
    };
    // The false turns exceptions off: malformed text gives a discarded value, which the next line
    // tests.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("the index is not valid JSON");
    if (!j.is_object()) return fail("the index is not a JSON object");

    SpriteSheet sheet;
    sheet.sheetName_ = sheetName;
    auto image = j.find("image");
    if (image == j.end() || !image->is_string() || image->get<std::string>().empty())
        return fail("\"image\" is missing");
    sheet.image_ = image->get<std::string>();
    if (!AssetPath::IsSafeRelative(sheet.image_)) return fail("\"image\" is not a plain relative file name");

    double v = 0;
    // Both sizes are optional, and each pair carries a pointer to the field it fills.
    for (auto [key, field] : {std::pair{"width", &sheet.width_}, std::pair{"height", &sheet.height_}}) {
        if (!j.contains(key)) continue;
        if (!Number(j, key, &v) || v <= 0 || v > 65536)
            return fail(std::string("\"") + key + "\" is not a positive number");
        *field = static_cast<int>(v);
    }
    if (j.contains("pixelsPerUnit")) {
        if (!Number(j, "pixelsPerUnit", &v) || !(v > 0)) return fail("\"pixelsPerUnit\" is not a positive number");
        sheet.pixelsPerUnit_ = static_cast<float>(v);
    }

    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object()) return fail("\"sprites\" is missing or not an object");
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const std::string& name = it.key();
        const Json& s = it.value();
        if (!s.is_object()) {
            problem("sprite " + name + " is not an object");
            continue;
        }
        double x, y, w, h;
        if (!Number(s, "x", &x) || !Number(s, "y", &y) || !Number(s, "w", &w) || !Number(s, "h", &h)) {
            problem("sprite " + name + " lacks one of x, y, w, h");
            continue;
        }
        if (x < 0 || y < 0 || w <= 0 || h <= 0) {
            problem("sprite " + name + " has a negative position or an empty size");
            continue;
        }
        // A zero width or height skips the check for that side. Touching the edge is allowed: in a
        // sheet 256 wide, x 200 with w 56 fits, but w 57 is dropped.
        if ((sheet.width_ && x + w > sheet.width_) || (sheet.height_ && y + h > sheet.height_)) {
            problem("sprite " + name + " lies outside the sheet");
            continue;
        }
        // A pivot left out stays at 0.5; one present with the wrong type drops the sprite.
        double px = 0.5, py = 0.5;
        if ((s.contains("pivotX") && !Number(s, "pivotX", &px)) ||
            (s.contains("pivotY") && !Number(s, "pivotY", &py))) {
            problem("sprite " + name + " has a pivot that is not a number");
            continue;
        }
        SpriteBorder border;
        if (auto b = s.find("border"); b != s.end()) {
            bool ok = b->is_array() && b->size() == 4;
            double v[4] = {0, 0, 0, 0};
            for (size_t i = 0; ok && i < 4; ++i) {
                ok = (*b)[i].is_number() && (*b)[i].get<double>() >= 0;
                if (ok) v[i] = (*b)[i].get<double>();
            }
            // Insets 0 and 2 share the width, 1 and 3 the height. For a sprite 40 wide, 24 and 20
            // add up to 44, so the border stays at its default and the sprite is kept.
            if (ok && (v[0] + v[2] > w || v[1] + v[3] > h)) ok = false;
            if (ok)
                border = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                          static_cast<float>(v[3])};
            else
                problem("sprite " + name + " has a border that is not four insets within the sprite (drawn unsliced)");
        }
        sheet.entries_.push_back(
            {name,
             {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
             {static_cast<float>(px), static_cast<float>(py)},
             border});
    }
    return sheet;
}

// Sprites come out in entry order, but skipped ones leave no gap, so a position here need not
// match one in entries_. A null texture gives an empty list and reports no problem.
std::vector<Sprite> SpriteSheet::Cut(const std::shared_ptr<ITexture>& texture,
                                     std::vector<std::string>* problems) const {
    std::vector<Sprite> out;
    if (!texture) return out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        // Parse could compare only with the declared size, which may be absent or differ from the
        // picture actually loaded.
        if (e.rect.x + e.rect.w > texture->Width() || e.rect.y + e.rect.h > texture->Height()) {
            if (problems)
                problems->push_back("sprite sheet " + sheetName_ + ": sprite " + e.name + " lies outside its picture");
            continue;
        }
        Sprite s;
        s.texture = texture;
        s.rect = e.rect;
        s.pivot = e.pivot;
        s.pixelsPerUnit = pixelsPerUnit_;
        s.name = e.name;
        s.border = e.border;
        out.push_back(std::move(s));
    }
    return out;
}
}  // namespace engine
