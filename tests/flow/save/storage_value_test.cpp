/*
 * Checks how the members of a class map to the entries of a StorageChunk. Hen lists its members
 * once in a static StorageValueList, and Serialize and Deserialize both go by that list. Some
 * tests write a Hen, look at the raw keys and kinds, then read them into a fresh Hen; others plant
 * raw entries by hand to see what reading does with absent, mistyped or damaged values. The
 * static_asserts settle at compile time which member types the list accepts.
 */
#include "flow/save/storage_value.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Veltra {
namespace {

using PropertyType = StorageChunk::PropertyType;

// The underlying type decides the stored kind: 32-bit and 8-bit enums are read back with GetInt,
// 64-bit ones with GetLong. The values probe the widths: 1 << 40 is lost in 32 bits, and 200 would
// turn into -56 if taken as a signed byte.
enum class Mood : std::int32_t { Calm = 0, Happy = 7 };
enum class Breed : std::int64_t { Plain = 0, Rare = 1ll << 40 };
enum class Colour : std::uint8_t { White = 0, Brown = 200 };

// The age is private and reached through its accessors, so it is listed as a property; the public
// members are listed as fields.
class Hen {
public:
    static const StorageValueList<Hen>& StorageValues();

    int GetAge() const { return _age; }
    void SetAge(int age) { _age = age; }

    std::string name = "Hazel";
    std::vector<std::int32_t> eggs;
    std::vector<std::string> nicknames;
    Mood mood = Mood::Calm;
    Breed breed = Breed::Plain;
    Colour colour = Colour::White;
    float weight = 1.5f;
    bool laying = false;
    std::int64_t hatchedAt = 0;

private:
    int _age = 1;
};

const StorageValueList<Hen>& Hen::StorageValues() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // StorageValue replaces the member's name as the key, and for an array it becomes the prefix:
    // nicknames are stored under alias_INDEX_0 and alias_LENGTH.
    static const StorageValueList<Hen> values =
        StorageValueList<Hen>()
            .Property("Age", &Hen::GetAge, &Hen::SetAge, StorageValue("age"))
            .Field("name", &Hen::name)
            .Field("eggs", &Hen::eggs)
            .Field("nicknames", &Hen::nicknames, StorageValue("alias"))
            .Field("mood", &Hen::mood)
            .Field("breed", &Hen::breed)
            .Field("colour", &Hen::colour, StorageValue("color"))
            .Field("weight", &Hen::weight)
            .Field("laying", &Hen::laying)
            .Field("hatchedAt", &Hen::hatchedAt);
    return values;
}

std::shared_ptr<StorageChunk> Chunk() {
    // The empty weak_ptr means that the chunk belongs to no container, so these tests involve no
    // file or slot.
    return std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), "actor:hen");
}

// Gives the keys in the table's own order, which is what makes the order of writing testable.
std::vector<std::string> KeysOf(const StorageChunk& chunk) {
    std::vector<std::string> keys;
    for (const auto& entry : chunk.Values()) keys.push_back(entry.key);
    return keys;
}

// Member types without a kind in the file are refused at compile time instead of being skipped.
enum PlainEnum { PlainValue };
enum class ShortEnum : std::int16_t { Value };
static_assert(internal::StorageField<std::vector<bool>> && internal::StorageField<std::vector<std::string>>);
static_assert(internal::StorageField<Colour> && internal::StorageField<std::int64_t>);
static_assert(!internal::StorageField<double> && !internal::StorageField<std::uint32_t>);
static_assert(!internal::StorageField<std::vector<double>> && !internal::StorageField<std::list<int>>);
// A 16-bit enum and an unscoped enum without a fixed underlying type are both refused, while the
// scoped enums of 8, 32 and 64 bits above are accepted.
static_assert(!internal::StorageField<ShortEnum> && !internal::StorageField<PlainEnum>);
// An array can be a field but not a property.
static_assert(!internal::StorageProperty<std::vector<int>>);

TEST(StorageValue, ArrayFieldIsStoredAsIndexedEntriesAndALength) {
    Hen hen;
    hen.eggs = {4, 5, 6};
    auto chunk = Chunk();
    chunk->Serialize(hen);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chunk->GetPropertyType("eggs_INDEX_" + std::to_string(i)), PropertyType::Int);
        EXPECT_EQ(chunk->GetInt("eggs_INDEX_" + std::to_string(i)), 4 + i);
    }
    // The length is an entry of its own, and reading relies on it rather than on counting the
    // index entries.
    EXPECT_EQ(chunk->GetInt("eggs_LENGTH"), 3);

    Hen restored;
    chunk->Deserialize(restored);
    EXPECT_EQ(restored.eggs, (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(StorageValue, KeysKindsAndOrderReachTheChunkAsListed) {
    Hen hen;
    hen.SetAge(3);
    hen.nicknames = {"Hazy"};
    hen.mood = Mood::Happy;
    hen.breed = Breed::Rare;
    hen.colour = Colour::Brown;
    hen.laying = true;
    hen.hatchedAt = -5;
    auto chunk = Chunk();
    chunk->Serialize(hen);

    // The empty eggs leave only eggs_LENGTH, with no index entries; that stored 0 is what tells a
    // saved empty array from one that was never saved. Age comes last although the list names it
    // first.
    EXPECT_EQ(KeysOf(*chunk), (std::vector<std::string>{"name", "eggs_LENGTH", "alias_INDEX_0", "alias_LENGTH", "mood",
                                                        "breed", "color", "weight", "laying", "hatchedAt", "age"}))
        << "fields in the order listed, then properties";
    EXPECT_EQ(chunk->GetString("name"), "Hazel");
    EXPECT_EQ(chunk->GetInt("mood"), 7);
    EXPECT_EQ(chunk->GetLong("breed"), 1ll << 40);
    EXPECT_EQ(chunk->GetInt("color"), 200);
    EXPECT_EQ(chunk->GetFloat("weight"), 1.5f);
    EXPECT_TRUE(chunk->GetBool("laying"));
    EXPECT_EQ(chunk->GetLong("hatchedAt"), -5);
    EXPECT_EQ(chunk->GetInt("age"), 3);

    Hen restored;
    chunk->Deserialize(restored);
    EXPECT_EQ(restored.GetAge(), 3);
    EXPECT_EQ(restored.nicknames, std::vector<std::string>{"Hazy"});
    EXPECT_EQ(restored.mood, Mood::Happy);
    EXPECT_EQ(restored.breed, Breed::Rare);
    EXPECT_EQ(restored.colour, Colour::Brown);
    EXPECT_TRUE(restored.laying);
    EXPECT_EQ(restored.hatchedAt, -5);
}

// A single value that is absent keeps what the object has and is written into the chunk, so
// reading can change the chunk. An array without a length is different: the member stays and
// nothing is stored for it.
TEST(StorageValue, MissingKeysKeepTheMemberAndStoreIt) {
    auto chunk = Chunk();
    chunk->SetString("name", "Pepper");
    Hen hen;
    hen.eggs = {1};
    chunk->Deserialize(hen);
    EXPECT_EQ(hen.name, "Pepper");
    EXPECT_EQ(hen.GetAge(), 1);
    EXPECT_EQ(hen.eggs, std::vector<std::int32_t>{1}) << "no stored length: the array stays";
    EXPECT_EQ(chunk->GetInt("age"), 1);
    EXPECT_EQ(chunk->GetFloat("weight"), 1.5f);
    EXPECT_FALSE(chunk->HasKey("eggs_LENGTH"));
    EXPECT_TRUE(chunk->IsChanged());
}

TEST(StorageValue, StoredArrayLengthDecidesTheArray) {
    struct Case {
        const char* name;
        int length;
        std::vector<std::int32_t> expected;
    };
    // A length of 2 with only element 0 stored gives {9, 0}. A length of 1000000 or -1 is refused
    // before it can size the vector, and the member keeps its {1, 2, 3}.
    const std::vector<Case> cases = {
        {"saved empty", 0, {}},
        {"missing elements read as 0", 2, {9, 0}},
        {"damaged: more than the chunk holds", 1000000, {1, 2, 3}},
        {"damaged: negative", -1, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        auto chunk = Chunk();
        chunk->SetInt("eggs_LENGTH", c.length);
        chunk->SetInt("eggs_INDEX_0", 9);
        Hen hen;
        hen.eggs = {1, 2, 3};
        chunk->Deserialize(hen);
        EXPECT_EQ(hen.eggs, c.expected);
        EXPECT_FALSE(chunk->HasKey("eggs_INDEX_1")) << "elements are read without default";
        // Three eggs remain just in the refused cases, since the accepted lengths give none or
        // two; so the size tells which rows must log one warning.
        EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), c.expected.size() == 3 ? 1 : 0);
    }
}

TEST(StorageValue, AValueOfAnotherKindKeepsThatMemberAndTheRestAreRead) {
    Engine::LogCapture log;
    auto chunk = Chunk();
    // The length itself has the wrong kind here, which must count as unusable and not as 0, or the
    // two eggs would be dropped.
    chunk->SetString("eggs_LENGTH", "three");
    chunk->SetString("mood", "happy");
    chunk->SetFloat("weight", 2.5f);
    chunk->SetInt("age", 4);
    Hen hen;
    hen.eggs = {1, 2};
    chunk->Deserialize(hen);
    EXPECT_EQ(hen.eggs, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(hen.mood, Mood::Calm);
    EXPECT_EQ(hen.weight, 2.5f) << "members after it are still read";
    EXPECT_EQ(hen.GetAge(), 4) << "and so are the properties";
    EXPECT_EQ(chunk->GetString("mood"), "happy") << "the stored value is left as it is";
    // The warning has to name the key, so that a damaged entry can be found from the log.
    for (const char* key : {"eggs_LENGTH", "mood"}) EXPECT_TRUE(log.Contains(key, Engine::LogLevel::Warning)) << key;
}

} // namespace
} // namespace Veltra
