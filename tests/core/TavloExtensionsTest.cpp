/*
 * Tests the static helpers of TavloExtensions: lookups in lists, random choice, item type names,
 * updating saved records, dates, stamp labels and coloured text. For lookups that can fail it
 * fixes what the caller gets instead: a new row with the wanted Id, an empty list, a null pointer
 * or ItemType::Unknown. Duplicates are put into the lists on purpose, to show which row is used
 * and that order is kept. The tests do not depend on each other; those that need random numbers or
 * the current time create a TestPlatform first.
 */
#include "core/MasterEntities.h"
#include "core/PlayerItemEntity.h"
#include "core/TavloExtensions.h"
#include "core/TimeUtil.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using TX = TavloExtensions;

// The name marks a row, so two rows with the same Id can be told apart.
ItemEntitiy Item(int id, const std::string& name) {
    ItemEntitiy e;
    e.Id = id;
    e.Name = name;
    return e;
}

TEST(TavloExtensionsTest, GetDataFindsTheFirstRowOrMakesANewOne) {
    std::vector<ItemEntitiy> items;
    const ItemEntitiy missing = TX::GetData(items, 7);
    EXPECT_EQ(missing.Id, 7);
    EXPECT_EQ(missing.Type, "Item") << "a missing item reads with the item defaults";
    EXPECT_EQ(missing.IconName, "item1");
    EXPECT_TRUE(items.empty()) << "the list is not changed";

    items = {Item(1, "a"), Item(2, "first"), Item(2, "second")};
    EXPECT_EQ(TX::GetData(items, 2).Name, "first");
    EXPECT_EQ(TX::GetData(items, 1).Name, "a");
    // In a filled list too, an unknown Id gives default values and not those of a neighbouring
    // row.
    EXPECT_EQ(TX::GetData(items, 3).Name, ItemEntitiy().Name);
    EXPECT_EQ(items.size(), 3u);

    std::vector<GachaEntity> gachas;
    // The helper works for other row types as well, each with its own defaults.
    EXPECT_EQ(TX::GetData(gachas, 0).CostSingle, 0);
}

TEST(TavloExtensionsTest, UUIDAndTypeLookupsKeepListOrder) {
    std::vector<CostumeEntity> rows(5);
    // The last two differ from "T1_00001" only in case and by a trailing space, so neither may
    // match.
    const char* uuids[] = {"T1_00001", "SS_00016", "T1_00001", "t1_00001", "T1_00001 "};
    for (int i = 0; i < 5; ++i) {
        rows[i].UUID = uuids[i];
        // The index goes into the name, so the result shows which rows came back and in which
        // order.
        rows[i].PartsName = "p" + std::to_string(i);
    }
    const auto found = TX::GetUUIDData(rows, "T1_00001");
    ASSERT_EQ(found.size(), 2u) << "exact, case-sensitive";
    EXPECT_EQ(found[0].PartsName, "p0");
    EXPECT_EQ(found[1].PartsName, "p2");
    EXPECT_TRUE(TX::GetUUIDData(rows, "ONE3_00001").empty());

    std::vector<Charabodyentitiy> bodies(4);
    const char* types[] = {"neko", "inu", "neko", "Neko"};
    for (int i = 0; i < 4; ++i) {
        bodies[i].Type = types[i];
        bodies[i].SpriteName = "s" + std::to_string(i);
    }
    const auto neko = TX::GetTypeData(bodies, "neko");
    ASSERT_EQ(neko.size(), 2u);
    EXPECT_EQ(neko[0].SpriteName, "s0");
    EXPECT_EQ(neko[1].SpriteName, "s2");
    EXPECT_TRUE(TX::GetTypeData(bodies, "usagi").empty());
}

TEST(TavloExtensionsTest, GetIfEnable) {
    std::vector<int> values = {10, 20, 30};
    struct C {
        int index;
        const int* expected;
    };
    // The expected values are addresses inside the vector, so a pointer to a copy would fail.
    // Valid indexes run from 0 to size - 1: with three elements, 2 is the last and 3 already gives
    // null. The vector must not grow while these pointers are in use.
    const C cases[] = {{-1, nullptr}, {0, &values[0]}, {2, &values[2]}, {3, nullptr}, {1000, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(TX::GetIfEnable(values, c.index), c.expected) << c.index;

    std::vector<int> empty;
    EXPECT_EQ(TX::GetIfEnable(empty, 0), nullptr);
    const std::vector<std::string> names = {"a"};
    ASSERT_NE(TX::GetIfEnable(names, 0), nullptr);
    EXPECT_EQ(*TX::GetIfEnable(names, 0), "a");
    // Plain arrays follow the same rule, with the length taken from the array type.
    int raw[2] = {5, 6};
    EXPECT_EQ(TX::GetIfEnable(raw, 1), &raw[1]);
    EXPECT_EQ(TX::GetIfEnable(raw, 2), nullptr);
    EXPECT_EQ(TX::GetIfEnable(raw, -1), nullptr);
}

TEST(TavloExtensionsTest, GetRandom) {
    TestPlatform tp(7);
    std::vector<int> empty;
    // An empty list has nothing to point to, so callers must check for null before they use the
    // result.
    EXPECT_EQ(TX::GetRandom(empty), nullptr);

    std::vector<int> one = {42};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(TX::GetRandom(one), &one[0]);

    // Every element can come up, and only elements of the list do.
    const std::vector<int> four = {1, 2, 3, 4};
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        const int* p = TX::GetRandom(four);
        ASSERT_NE(p, nullptr);
        // The pointer is checked against both ends of the list before it is read below.
        ASSERT_GE(p, four.data());
        ASSERT_LT(p, four.data() + four.size());
        ++seen[*p];
    }
    EXPECT_EQ(seen.size(), 4u);
    // 400 draws from four elements give about 100 each. The limit of 50 leaves room for chance but
    // still catches a choice that hardly ever picks one of them.
    for (auto& [v, n] : seen) EXPECT_GT(n, 50) << v;
}

TEST(TavloExtensionsTest, ConvertToItemType) {
    struct C {
        const char* text;
        ItemType expected;
    };
    // The match is exact: other case and trailing blanks are not forgiven, and any text outside
    // the four names becomes Unknown, with no error.
    const C cases[] = {{"Item", ItemType::Item},       {"Coin", ItemType::Coin},     {"Stamina", ItemType::Stamina},
                       {"Diamond", ItemType::Diamond}, {"coin", ItemType::Unknown},  {"COIN", ItemType::Unknown},
                       {"", ItemType::Unknown},        {"Coin ", ItemType::Unknown}, {"Tops1", ItemType::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(TX::ConvertToItemType(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TavloExtensionsTest, SetPlayerDataReplacesTheFirstOrAppends) {
    auto item = [](int id, int count) {
        PlayerItemEntity e;
        e.Id = id;
        e.Count = count;
        return e;
    };
    std::vector<PlayerItemEntity> list;
    TX::SetPlayerData(list, item(3, 1));
    ASSERT_EQ(list.size(), 1u);
    TX::SetPlayerData(list, item(5, 2));
    // Added directly, because SetPlayerData would replace the first element instead of making a
    // duplicate.
    list.push_back(item(3, 9));  // a duplicate Id further down
    TX::SetPlayerData(list, item(3, 4));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Count, 4);
    EXPECT_EQ(list[1].Count, 2);
    EXPECT_EQ(list[2].Count, 9) << "only the first element with the Id is replaced";
}

TEST(TavloExtensionsTest, DatesForLabels) {
    TestPlatform tp;
    // The value 0 is taken as "no time given", so callers cannot use it for the moment that 0
    // would stand for.
    EXPECT_EQ(TX::ToDate(0), DateTime::FromCivil(2026, 4, 1, 12, 0, 0)) << "0 gives now";
    // The last argument is half a second in microseconds; the way through Unix time and back must
    // not cut it off.
    const DateTime t = DateTime::FromCivil(2026, 4, 1, 9, 30, 15, 500000);
    EXPECT_EQ(TX::ToDate(TimeUtil::GetUnixTime(t)), t);

    struct C {
        DateTime when;
        const char* text;
    };
    // Year, month and day each take two digits with leading zeros. The century is lost, so 2100
    // shows as "00", and the time of day has no effect.
    const C cases[] = {{DateTime::FromCivil(2026, 4, 1), "26 04/01"},
                       {DateTime::FromCivil(2009, 12, 31, 23, 59), "09 12/31"},
                       {DateTime::FromCivil(2100, 1, 5), "00 01/05"}};
    for (const auto& c : cases) EXPECT_EQ(TX::YY_MM_DD(c.when), c.text);
}

TEST(TavloExtensionsTest, ToStamp) {
    struct C {
        std::string source;
        std::string expected;
    };
    // A break follows the fourth and the seventh character, even when nothing comes after it:
    // "abcd" gets one at its end. An eighth character is kept only when it is the last: "abcdefgh"
    // ends in "h", while nine or more characters are cut after the seventh.
    const C cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"abc", "abc"},
        {"abcd", "abcd\n"},
        {"abcdefg", "abcd\nefg\n"},
        {"abcdefgh", "abcd\nefg\nh"},
        {"abcdefghi", "abcd\nefg\n"},
        {"abcdefghij", "abcd\nefg\n"},
        // Japanese names count characters, not bytes.
        {"うさぎ", "うさぎ"},
        {"もも", "もも"},
        {"くまのこ", "くまのこ\n"},
        {"ねこのおひめさま", "ねこのお\nひめさ\nま"},
        {"いぬのおひめさまです", "いぬのお\nひめさ\n"},
        {"Aいb😀c", "Aいb😀\nc"},
    };
    for (const auto& c : cases) EXPECT_EQ(TX::ToStamp(c.source), c.expected) << c.source;

    // Broken UTF-8 is never cut into or read past; each stray byte counts as one character.
    const std::string broken = std::string("ab\xE3\x81", 4);
    // E3 opens a three-byte character but only one more byte follows. With "a" and "b" the two
    // stray bytes make four characters, so the break after the fourth is added.
    EXPECT_EQ(TX::ToStamp(broken), broken + "\n");
}

TEST(TavloExtensionsTest, Colours) {
    EXPECT_EQ(TX::SetColor("OK", RichTextColor::Red), "<color=red>OK</color>");
    // This overload puts the given text into the tag as it is, so it takes hex codes as well as
    // names.
    EXPECT_EQ(TX::SetColor("OK", "#FF8800"), "<color=#FF8800>OK</color>");
    EXPECT_EQ(TX::SetColor("x", RichTextColor::DarkBlue), "<color=darkblue>x</color>");
    EXPECT_EQ(TX::SetColor("x", RichTextColor::Aqua), "<color=aqua>x</color>");
    EXPECT_EQ(TX::SetColor("x", RichTextColor::Yellow), "<color=yellow>x</color>");
    // The numbers are fixed as well as the names, so inserting a colour in the middle of the list
    // would fail here.
    EXPECT_EQ(static_cast<int>(RichTextColor::Yellow), 19);
    EXPECT_EQ(static_cast<int>(RichTextColor::Lightblue), 8);
    // 20 is one past Yellow. A number without a colour gives an empty name in the tag, and the
    // text is still wrapped.
    EXPECT_EQ(TX::SetColor("x", static_cast<RichTextColor>(20)), "<color=>x</color>");

    struct C {
        // A plain function pointer is enough because the helpers are static, and it lets one table
        // cover all seven.
        std::string (*fn)(const std::string&);
        const char* colour;
    };
    const C cases[] = {{&TX::Blue, "blue"},   {&TX::Yellow, "yellow"}, {&TX::Red, "red"},    {&TX::Orange, "orange"},
                       {&TX::Green, "green"}, {&TX::Cyan, "cyan"},     {&TX::White, "white"}};
    for (const auto& c : cases) EXPECT_EQ(c.fn("10"), std::string("<color=") + c.colour + ">10</color>");
}

}  // namespace
