/*
 * Tests StorageContainer from its byte layout up to its files: exact images, malformed input,
 * top-level lookup, dotted paths, merging, and saving on the calling thread or in the background.
 * Images come from Save, from fixed byte lists or from ImageBuilder, and FillSmallTree gives the
 * round-trip, truncation and file tests the same awkward tree. Two rules recur: a load that fails
 * on its bytes empties the container, while a file that does not exist leaves it alone, and a save
 * that fails keeps the changed flags. Background saves need a live Engine::Runtime.
 */
#include "flow/save/storage_container.h"

#include "engine/async/worker_thread.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace Veltra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Engine::LogCapture;
using Engine::LogLevel;

// Three little-endian 32-bit numbers: 0x0539, which is the magic number 1337, then version 2, then
// a count of 0 chunks.
const Bytes kEmptyImage = {0x39, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// After the header with a count of 1 come 01 61 for the id "a", a value count of 1, tag 0 for an
// int, 01 6B for the key "k", the value 7 and a child count of 0: 32 bytes in all.
const Bytes kOneIntImage = {0x39, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                            0x00, 0x01, 0x61, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x01, 0x6B, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Writes image bytes by hand, for images the container would never produce.
struct ImageBuilder {
    Bytes bytes;
    // Writes the lowest byte first, so 1337 becomes 39 05 00 00. The cast to unsigned comes before
    // the shift, and -1 gives four FF bytes. Returning *this lets one expression build a whole
    // image.
    ImageBuilder& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    // For bytes that the other helpers cannot express, such as a broken length prefix.
    ImageBuilder& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    // The length goes out as a single byte, which agrees with the varint prefix only up to 127
    // bytes. From 128 on, the top bit would be read as "another byte follows".
    ImageBuilder& Str(std::string_view text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // The count is written as given and is not checked against the chunks that follow, so a test
    // can make it lie.
    ImageBuilder& Header(std::int32_t chunkCount) { return I32(1337).I32(2).I32(chunkCount); }
};

std::shared_ptr<StorageContainer> NewContainer() { return std::make_shared<StorageContainer>(); }

// Nested chunks holding every kind, including the awkward values.
void FillSmallTree(StorageContainer& container) {
    auto mode = container.GetChunk("__game_mode");
    mode->SetString("version", "1.4.2");
    mode->SetInt("carrots", std::numeric_limits<std::int32_t>::min());
    mode->SetLong("playSeconds", std::numeric_limits<std::int64_t>::min());
    auto area = container.GetChunk("area:farm");
    // A NaN with extra payload bits, so that a reader or writer that normalises NaNs is noticed.
    area->SetFloat("nan", std::bit_cast<float>(0x7fc00123u));
    area->SetFloat("negativeZero", -0.0f);
    area->SetFloat("infinity", std::numeric_limits<float>::infinity());
    area->SetBool("open", true);
    area->SetBool("closed", false);
    auto actor = area->GetChunk("actor:hen");
    actor->SetString("name", "H\xc3\xa9l\xc3\xa8ne \xe2\x9c\xbf");
    // An empty key, and on the next line an empty chunk id, are legal and must survive saving.
    actor->SetString("", "empty key");
    actor->GetChunk("")->SetLong("x", -1);
    container.GetChunk("empty");
}

// Lists top-level ids in container order, repeated ids included.
std::vector<std::string> TopIds(const StorageContainer& container) {
    std::vector<std::string> ids;
    for (const auto& chunk : container.Chunks()) ids.push_back(chunk->ID());
    return ids;
}

TEST(StorageContainerFormat, EmptyContainerIsTwelveBytes) {
    auto container = NewContainer();
    EXPECT_EQ(container->Save(), kEmptyImage);
    // Gives the load something to remove, so the count of 0 afterwards proves that the old tree
    // was replaced.
    container->GetChunk("gone");
    container->Load(kEmptyImage);
    EXPECT_EQ(container->ChunkCount(), 0);
}

TEST(StorageContainerFormat, OneIntExampleMatchesByteForByte) {
    // Saving and loading are each held against fixed bytes, because a round trip alone would also
    // pass if both made the same mistake.
    auto built = NewContainer();
    built->GetChunk("a")->SetInt("k", 7);
    EXPECT_EQ(built->Save(), kOneIntImage);

    auto loaded = NewContainer();
    loaded->Load(kOneIntImage);
    ASSERT_EQ(loaded->ChunkCount(), 1);
    EXPECT_EQ(loaded->GetChunk("a")->GetInt("k"), 7);
    EXPECT_EQ(loaded->Save(), kOneIntImage);
}

TEST(StorageContainerFormat, LengthPrefixIsA7BitVarint) {
    auto container = NewContainer();
    container->GetChunk("a")->SetString("s", std::string(100, '\xc3') + std::string(100, '\xa9'));
    const Bytes image = container->Save();
    // header 12, id 2, value count 4, tag 4, key 2, then the prefix
    ASSERT_GT(image.size(), 26u);
    // The prefix counts bytes, 200 here, with seven bits in each byte and the low ones first. 200
    // is 72 + 128: 72 with the continuation bit is 0xC8, and the 128 is left as 0x01.
    EXPECT_EQ(image[24], 0xC8);
    EXPECT_EQ(image[25], 0x01);
}

TEST(StorageContainerFormat, EveryKindRoundTripsExactly) {
    auto source = NewContainer();
    FillSmallTree(*source);
    const Bytes image = source->Save();

    auto loaded = NewContainer();
    loaded->Load(image);
    EXPECT_EQ(loaded->Save(), image);
    EXPECT_EQ(TopIds(*loaded), (std::vector<std::string>{"__game_mode", "area:farm", "empty"}));
    auto mode = loaded->GetChunk("__game_mode");
    EXPECT_EQ(mode->GetInt("carrots"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(mode->GetLong("playSeconds"), std::numeric_limits<std::int64_t>::min());
    auto area = loaded->GetChunk("area:farm");
    // Compared as bits, since a NaN is not equal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(area->GetFloat("nan")), 0x7fc00123u);
    // -0.0 equals 0.0, so only the sign bit shows whether it survived.
    EXPECT_TRUE(std::signbit(area->GetFloat("negativeZero")));
    EXPECT_EQ(area->GetFloat("infinity"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(area->GetBool("open"));
    EXPECT_FALSE(area->GetBool("closed"));
    auto actor = area->GetChunk("actor:hen");
    EXPECT_EQ(actor->GetString("name"), "H\xc3\xa9l\xc3\xa8ne \xe2\x9c\xbf");
    EXPECT_EQ(actor->GetString(""), "empty key");
    EXPECT_EQ(actor->GetChunk("")->GetLong("x"), -1);
    // Getters without a default store nothing, so all the reading above must leave the flags
    // clear.
    EXPECT_FALSE(loaded->IsChanged());
}

TEST(StorageContainerFormat, AnyVersionIsReadLikeVersion2AndNonZeroBoolsAreTrue) {
    Bytes image = kOneIntImage;
    // Byte 4 is the lowest byte of the version, so the image now claims version 7. Saving writes 2
    // again, which is why the result equals the unaltered image.
    image[4] = 7;
    auto container = NewContainer();
    container->Load(image);
    EXPECT_EQ(container->GetChunk("a")->GetInt("k"), 7);
    EXPECT_EQ(container->Save(), kOneIntImage);

    // Tag 2 is a bool held in one byte. 5 must read as true, not just 1.
    const Bytes bools = ImageBuilder().Header(1).Str("a").I32(1).I32(2).Str("b").Raw({0x05}).I32(0).bytes;
    container->Load(bools);
    EXPECT_TRUE(container->GetChunk("a")->GetBool("b"));
}

TEST(StorageContainerFormat, UnknownValueTagIsDroppedWithoutReadingAValue) {
    // Tag 9 has a key but no value bytes, so the next number is already the tag of "k". A reader
    // that tried to skip a value would swallow it. The dropped entry still counts towards the
    // announced two.
    const Bytes image = ImageBuilder().Header(1).Str("a").I32(2).I32(9).Str("odd").I32(0).Str("k").I32(7).I32(0).bytes;
    auto container = NewContainer();
    container->Load(image);
    auto chunk = container->GetChunk("a");
    EXPECT_FALSE(chunk->HasKey("odd"));
    EXPECT_EQ(chunk->GetInt("k"), 7);
}

TEST(StorageContainerFormat, DuplicateTopLevelIdsAreBothKept) {
    // The first "a" is empty and the second holds k = 2, so a lookup that found the first would
    // read 0. Saving must write both in their old order. Below a chunk, by contrast, a repeated
    // child id makes the load fail.
    const Bytes image =
        ImageBuilder().Header(2).Str("a").I32(0).I32(0).Str("a").I32(1).I32(0).Str("k").I32(2).I32(0).bytes;
    auto container = NewContainer();
    container->Load(image);
    EXPECT_EQ(container->ChunkCount(), 2);
    EXPECT_EQ(container->GetChunk("a")->GetInt("k"), 2) << "lookups find the later one";
    EXPECT_EQ(container->Save(), image);
}

// One chunk "a" of ints under the keys given, in order.
Bytes ChunkOfInts(const std::vector<std::string>& keys) {
    ImageBuilder builder;
    builder.Header(1).Str("a").I32(static_cast<std::int32_t>(keys.size()));
    // Each entry is tag 0, the key and the value 1. The count above comes from the list, so a
    // repeated key is counted as well.
    for (const std::string& key : keys) builder.I32(0).Str(key).I32(1);
    return builder.I32(0).bytes;
}

TEST(StorageContainerFormat, MalformedImagesFailAndLeaveTheContainerEmpty) {
    struct Case {
        const char* name;
        Bytes image;
        // Only a part of the expected message. It is searched for in the thrown text and in the
        // TryLoad result.
        const char* error;
    };
    // k0 to k11 and then k3 again, so the repeat lies well away from its first use, unlike in the
    // case with two values.
    std::vector<std::string> manyKeys;
    for (int i = 0; i < 12; ++i) manyKeys.push_back("k" + std::to_string(i));
    manyKeys.push_back("k3");
    // Each image breaks one rule. In "varint past 2^31" the fifth byte adds 8 << 28, which is 2^31
    // and one more than a signed 32-bit length can hold. In "repeated key" the second "k" is a
    // string (tag 3) after an int, so a different kind does not excuse the clash.
    const std::vector<Case> cases = {
        {"wrong magic", ImageBuilder().I32(0).I32(2).I32(0).bytes, "Storage stream is not the correct format"},
        {"too short for a magic number", {0x39, 0x05}, "ends early"},
        {"negative chunk count", ImageBuilder().Header(-1).bytes, "negative count"},
        {"negative value count", ImageBuilder().Header(1).Str("a").I32(-1).I32(0).bytes, "negative count"},
        {"negative child count", ImageBuilder().Header(1).Str("a").I32(0).I32(-5).bytes, "negative count"},
        {"count past the end", ImageBuilder().Header(0x7fffffff).bytes, "announces more items"},
        {"text past the end", ImageBuilder().Header(1).Raw({0x7f, 'a'}).I32(0).I32(0).bytes,
         "longer than the bytes left"},
        {"six-byte varint", ImageBuilder().Header(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).I32(0).I32(0).bytes,
         "overlong"},
        {"varint past 2^31", ImageBuilder().Header(1).Raw({0x80, 0x80, 0x80, 0x80, 0x08}).I32(0).I32(0).bytes,
         "overlong"},
        {"repeated child id",
         ImageBuilder().Header(1).Str("a").I32(0).I32(2).Str("c").I32(0).I32(0).Str("c").I32(0).I32(0).bytes,
         "Chunk with ID c already exists"},
        {"repeated key",
         ImageBuilder().Header(1).Str("a").I32(2).I32(0).Str("k").I32(1).I32(3).Str("k").Str("x").I32(0).bytes,
         "repeats key k"},
        {"key repeated among many", ChunkOfInts(manyKeys), "repeats key k3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = NewContainer();
        // Content from before the load has to go too, not only what the bad image had filled in.
        container->GetChunk("earlier")->SetInt("x", 1);
        try {
            container->Load(c.image);
            // Records the failure without leaving the test, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const StorageIOError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
        EXPECT_EQ(container->ChunkCount(), 0);
        EXPECT_FALSE(container->HasChunk("earlier"));

        // The failed Load has emptied the container, so it is filled again before TryLoad, which
        // must report the same error in its result and not by throwing.
        container->GetChunk("earlier");
        const StorageContainer::LoadResult result = container->TryLoad(c.image);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(container->ChunkCount(), 0);
    }
}

TEST(StorageContainerFormat, TruncatedAtEveryByteLeavesTheContainerEmpty) {
    auto source = NewContainer();
    FillSmallTree(*source);
    const Bytes image = source->Save();
    // Stops one short of the full size, because the whole image would load. Length 0 is included.
    for (std::size_t length = 0; length < image.size(); ++length) {
        auto container = NewContainer();
        container->GetChunk("earlier");
        const auto result = container->TryLoad(std::span(image.data(), length));
        EXPECT_FALSE(result) << "a prefix of " << length << " bytes loaded";
        EXPECT_EQ(container->ChunkCount(), 0) << length;
    }
}

// "top" counts as level 1, and each turn of the loop writes no values and one child "c". Depth 2
// gives top with one child, and the last pair of zeros closes that child.
Bytes NestedImage(int depth) {
    ImageBuilder builder;
    builder.Header(1).Str("top");
    for (int level = 1; level < depth; ++level) builder.I32(0).I32(1).Str("c");
    builder.I32(0).I32(0);
    return builder.bytes;
}

TEST(StorageContainerFormat, NestingIsBoundedBothWays) {
    auto container = NewContainer();
    // 256 levels are the most that load, and the same tree must also save. One level more is
    // refused below.
    EXPECT_TRUE(container->TryLoad(NestedImage(256)));
    EXPECT_EQ(container->Save(), NestedImage(256));

    const auto tooDeep = container->TryLoad(NestedImage(257));
    EXPECT_FALSE(tooDeep);
    EXPECT_NE(tooDeep.error.find("deeper than 256"), std::string::npos) << tooDeep.error;

    // The refused load left the container empty, so "top" is created here. 256 further chunks make
    // a chain of 257: building it is allowed, and only saving refuses it.
    auto chunk = container->GetChunk("top");
    chunk->SetInt("changed", 1);
    for (int level = 1; level < 257; ++level) chunk = chunk->GetChunk("c");
    EXPECT_THROW(container->Save(), StorageIOError);
    EXPECT_TRUE(container->IsChanged()) << "a refused save leaves the flags";
}

TEST(StorageContainerFormat, SavingClearsEveryChangedFlag) {
    auto container = NewContainer();
    auto top = container->GetChunk("top");
    auto child = top->GetChunk("child");
    child->SetInt("k", 1);
    EXPECT_FALSE(container->IsChanged()) << "only top-level chunks are consulted";
    top->SetInt("k", 1);
    EXPECT_TRUE(container->IsChanged());
    // Save must reach the nested flags as well as those of the top-level chunks, which is why
    // child is asked directly below.
    container->Save();
    EXPECT_FALSE(container->IsChanged());
    EXPECT_FALSE(child->IsChanged());
    // Deleting a value does not raise the flag, in line with the chunk's own rule.
    top->DeleteKey("k");
    EXPECT_FALSE(container->IsChanged());
}

TEST(StorageContainerFormat, LoadedLargeChunksAnswerLookups) {
    auto source = NewContainer();
    auto chunk = source->GetChunk("area");
    for (int i = 0; i < 30; ++i) {
        chunk->SetInt("value" + std::to_string(i), i);
        chunk->GetChunk("child" + std::to_string(i))->SetInt("n", i);
    }
    auto loaded = NewContainer();
    loaded->Load(source->Save());
    auto area = loaded->GetChunk("area");
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(area->GetInt("value" + std::to_string(i)), i);
        EXPECT_EQ(area->GetChunk("child" + std::to_string(i))->GetInt("n"), i);
    }
    // The names stop at value29, so this is the first one that was never stored.
    EXPECT_FALSE(area->HasKey("value30"));
    EXPECT_EQ(area->ChunkCount(), 30);
}

// Lookups give the newest chunk of an id, or after a removal the first one left, also when
// removals move the chunks behind them: checked against a plain list over a few thousand steps.
TEST(StorageContainerTree, LookupsFollowAddsAndRemovalsAmongManyChunks) {
    auto container = NewContainer();
    // The model: list holds the chunks in the expected order, and lookup[k] the chunk that the id
    // "id" + k should give, or null if there is none.
    std::vector<std::shared_ptr<StorageChunk>> list;
    std::vector<std::shared_ptr<StorageChunk>> lookup(40);
    // A fixed seed makes the run repeat exactly, so a failing step number can be reproduced.
    std::uint32_t seed = 3;
    // Unsigned overflow wraps by definition. The upper bits are used because the low ones of such
    // a generator repeat quickly. From seed 3 the first draw is 50515 % 40 = 35.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 40u; };
    for (int step = 0; step < 4000; ++step) {
        const std::string id = "id" + std::to_string(next());
        const std::size_t key = std::stoul(id.substr(2));
        // 24 of the 40 possible draws add a chunk, so the list tends to grow while removals stay
        // frequent.
        if (next() < 24) {
            auto chunk = std::make_shared<StorageChunk>(container, id);
            container->AddChunk(chunk);
            list.push_back(chunk);
            lookup[key] = chunk;
        } else {
            container->RemoveChunk(id);
            // Removal takes the first chunk with the id, and the lookup then moves to the first
            // one left. With x1, x2 and x3 added under one id it gives x3, and after a removal x2.
            // An id with no chunk changes nothing.
            const auto named = [&id](const auto& chunk) { return chunk->ID() == id; };
            if (auto at = std::find_if(list.begin(), list.end(), named); at != list.end()) {
                list.erase(at);
                at = std::find_if(list.begin(), list.end(), named);
                lookup[key] = at == list.end() ? nullptr : *at;
            }
        }
        ASSERT_EQ(container->ChunkCount(), static_cast<int>(list.size()));
        for (std::size_t k = 0; k < lookup.size(); ++k) {
            const std::string name = "id" + std::to_string(k);
            // HasChunk is asked first, because GetChunk would create a chunk for an absent id and
            // upset the count.
            ASSERT_EQ(container->HasChunk(name), lookup[k] != nullptr) << step;
            if (lookup[k]) {
                ASSERT_EQ(container->GetChunk(name), lookup[k]) << step;
            }
        }
    }
}

TEST(StorageContainerTree, DuplicateIdsViaAddChunkAndRemoval) {
    auto container = NewContainer();
    auto first = std::make_shared<StorageChunk>(container, "dup");
    auto second = std::make_shared<StorageChunk>(container, "dup");
    // The container accepts a taken id, whereas StorageChunk::AddChunk throws for one.
    container->AddChunk(first);
    container->AddChunk(second);
    EXPECT_EQ(container->ChunkCount(), 2);
    EXPECT_EQ(container->GetChunk("dup"), second);

    // Removes one chunk, the first added, even though the lookup had been giving the second.
    container->RemoveChunk("dup");
    EXPECT_EQ(container->ChunkCount(), 1);
    EXPECT_EQ(container->GetChunk(0), second);
    EXPECT_EQ(container->GetChunk("dup"), second);
    container->RemoveChunk("dup");
    EXPECT_FALSE(container->HasChunk("dup"));
    EXPECT_EQ(container->GetChunk(0), nullptr);
}

TEST(StorageContainerTree, ChunksNameTheirContainerWhileItLives) {
    auto container = NewContainer();
    auto chunk = container->GetChunk("a")->GetChunk("b");
    // The load replaces the tree, so "b" is no longer in it, but the held chunk goes on naming the
    // container.
    container->Load(kOneIntImage);
    EXPECT_EQ(container->GetChunk("a")->Parent(), container);
    EXPECT_EQ(chunk->Parent(), container);
    // Chunks refer to the container weakly. This was the last owner, so the container dies
    // although a chunk is still held.
    container.reset();
    EXPECT_EQ(chunk->Parent(), nullptr);
}

TEST(StorageContainerTree, AHeldChunkOutlivesALoadThatReplacesTheTree) {
    auto container = NewContainer();
    auto held = container->GetChunk("a");
    held->SetInt("k", 99);
    // The load makes new chunks and does not refill the old ones, so a caller that keeps a chunk
    // across a load goes on reading the old 99.
    container->Load(kOneIntImage);
    EXPECT_EQ(held->GetInt("k"), 99);
    EXPECT_NE(container->GetChunk("a"), held);
    EXPECT_EQ(container->GetChunk("a")->GetInt("k"), 7);
}

TEST(StorageContainerPaths, PathsResolveAndCreateChunks) {
    LogCapture log;
    auto container = NewContainer();
    std::shared_ptr<StorageChunk> chunk;
    std::string key = "stale";

    EXPECT_FALSE(container->TryGetChunkFromPath("nodot", chunk, key));
    EXPECT_EQ(chunk, nullptr);
    EXPECT_EQ(key, "");
    // The container warns about a path without a dot, whereas a chunk given such a path stays
    // silent. Nothing is created for it.
    EXPECT_TRUE(
        log.Contains("[StorageContainer] Could not parse chunk from path nodot; the format should be "
                     "'chunk.key' or 'chunk.subchunk.key', etc.",
                     LogLevel::Warning));
    EXPECT_EQ(container->ChunkCount(), 0);

    ASSERT_TRUE(container->TryGetChunkFromPath("a.b.c", chunk, key));
    EXPECT_EQ(key, "c");
    EXPECT_EQ(chunk, container->GetChunk("a")->GetChunk("b"));
    EXPECT_EQ(container->ChunkCount(), 1);

    // Two dots in a row name a child with an empty id, and a leading dot names a top-level chunk
    // with an empty id.
    ASSERT_TRUE(container->TryGetChunkFromPath("a..c", chunk, key));
    EXPECT_EQ(chunk, container->GetChunk("a")->GetChunk(""));
    ASSERT_TRUE(container->TryGetChunkFromPath(".k", chunk, key));
    EXPECT_EQ(chunk, container->GetChunk(""));
    EXPECT_EQ(key, "k");
}

TEST(StorageContainerPaths, PathGettersStoreTheirDefault) {
    LogCapture log;
    auto container = NewContainer();
    // The getter creates the chunk "unlocks" and stores the 3 in it. Once 8 is there, the same
    // call returns 8 and ignores its default.
    EXPECT_EQ(container->GetInt("unlocks.barn", 3), 3);
    EXPECT_EQ(container->GetChunk("unlocks")->GetInt("barn"), 3);
    container->GetChunk("unlocks")->SetInt("barn", 8);
    EXPECT_EQ(container->GetInt("unlocks.barn", 3), 8);
    EXPECT_EQ(container->GetString("LocaleSelector:LanguageTitle.locale", "en"), "en");
    // 2^40 does not fit in 32 bits, so a value narrowed on the way would show.
    EXPECT_EQ(container->GetLong("a.b.big", 1ll << 40), 1ll << 40);
    EXPECT_EQ(container->GetFloat("a.b.f", 0.25f), 0.25f);
    EXPECT_TRUE(container->GetBool("a.b.t", true));
    EXPECT_EQ(container->GetChunk("a")->GetChunk("b")->Values().size(), 3u);

    // With no chunk to store it in, the default is only returned.
    EXPECT_EQ(container->GetString("nodot", "fallback"), "fallback");
    EXPECT_EQ(container->GetInt("nodot", 4), 4);
    EXPECT_FALSE(container->HasChunk("nodot"));
}

TEST(StorageContainerCombine, MergesTopLevelChunksBothWays) {
    auto theirs = NewContainer();
    theirs->GetChunk("__game_mode")->SetInt("eggs", 4);
    theirs->GetChunk("__game_mode")->SetString("version", "2.0");
    theirs->GetChunk("actor:custom")->SetBool("isCustom", true);

    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        // Each pass needs a new target, while theirs is only read and can serve both.
        auto mine = NewContainer();
        mine->GetChunk("__game_mode")->SetString("version", "1.0");
        mine->Combine(*theirs, overwrite);
        EXPECT_EQ(TopIds(*mine), (std::vector<std::string>{"__game_mode", "actor:custom"}));
        EXPECT_EQ(mine->GetChunk("__game_mode")->GetString("version"), overwrite ? "2.0" : "1.0");
        EXPECT_EQ(mine->GetChunk("__game_mode")->GetInt("eggs"), 4);
        EXPECT_TRUE(mine->GetChunk("actor:custom")->GetBool("isCustom"));
        // This chunk came from theirs, yet it must name the container it was merged into.
        EXPECT_EQ(mine->GetChunk("actor:custom")->Parent(), mine);
    }
    // Merging a container with itself must neither double its chunks nor run on without end.
    theirs->Combine(*theirs, true);
    EXPECT_EQ(theirs->ChunkCount(), 2);
}

class StorageContainerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        _folder = fs::temp_directory_path() /
                  ("farmyard_storage_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }
    // A file that cannot be opened reads as empty, so it turns up as a mismatch in the comparison.
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _folder;
};

TEST_F(StorageContainerFileTest, SavesAndLoadsAFile) {
    auto source = NewContainer();
    FillSmallTree(*source);
    const std::string path = PathOf("slot0.dat");
    source->Save(path);
    // Has to come before the calls to Save() below, which clear the flag themselves and would hide
    // a file save that did not.
    EXPECT_FALSE(source->IsChanged());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    auto loaded = NewContainer();
    loaded->Load(path);
    EXPECT_EQ(loaded->Save(), source->Save());
    EXPECT_EQ(ReadFile(path), source->Save());
}

TEST_F(StorageContainerFileTest, LoadingAMissingFileKeepsTheContents) {
    auto container = NewContainer();
    container->GetChunk("kept")->SetInt("k", 1);
    // A file that does not exist is no error: nothing is thrown and the tree stays, unlike with a
    // damaged file.
    container->Load(PathOf("nothing-here.dat"));
    EXPECT_EQ(container->GetChunk("kept")->GetInt("k"), 1);
    EXPECT_EQ(container->ChunkCount(), 1);
}

TEST_F(StorageContainerFileTest, ADamagedFileThrowsAndEmptiesTheContainer) {
    const std::string path = PathOf("slot0.dat");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary) << "not a save";
    auto container = NewContainer();
    container->GetChunk("earlier");
    EXPECT_THROW(container->Load(path), StorageIOError);
    EXPECT_EQ(container->ChunkCount(), 0);
}

TEST_F(StorageContainerFileTest, SavingIntoAMissingFolderThrowsAndLogs) {
    LogCapture log;
    auto container = NewContainer();
    container->GetChunk("a")->SetInt("k", 1);
    // Saving does not create folders, so the file cannot be opened for writing.
    const std::string path = PathOf("no/such/folder/slot0.dat");
    EXPECT_THROW(container->Save(path), StorageIOError);
    EXPECT_TRUE(log.Contains("[StorageContainer] Could not save " + path, LogLevel::Error));
    EXPECT_TRUE(container->IsChanged()) << "nothing reached the disk";
}

// Off the main thread: the file holds the tree as it was when the save was asked for; a change
// made meanwhile waits for the image and goes into the next save.
TEST_F(StorageContainerFileTest, ABackgroundSaveWritesTheTreeAsItWasWhenAsked) {
    Engine::Runtime runtime;
    auto container = NewContainer();
    FillSmallTree(*container);
    // Gives the expected bytes and also clears the flags, so a raised flag at the end can only
    // come from the change made after the request.
    const Bytes asked = container->Save();
    const std::string path = PathOf("slot0.dat");
    auto saving = container->SaveInBackground(path);
    container->GetChunk("later")->SetInt("k", 2);
    // The outcome and the file are looked at only after the job has ended.
    saving->job->Wait();
    EXPECT_TRUE(saving->written);
    EXPECT_EQ(ReadFile(path), asked);
    EXPECT_TRUE(container->IsChanged());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // A background save does not throw at the caller. The failure is reported through written and
    // error.
    auto failing = container->SaveInBackground(PathOf("no/such/folder/slot0.dat"));
    failing->job->Wait();
    EXPECT_FALSE(failing->written);
    EXPECT_TRUE(failing->error.starts_with("Could not save " + PathOf("no/such/folder/slot0.dat")));
}

// A run that ends while a save is being written ends after it: nothing asked for is lost.
TEST_F(StorageContainerFileTest, ARunEndingDuringABackgroundSaveWaitsForIt) {
    auto container = NewContainer();
    FillSmallTree(*container);
    const Bytes asked = container->Save();
    const std::string first = PathOf("slot0.dat"), second = PathOf("slot1.dat");
    {
        Engine::Runtime runtime;
        // The returned handles are dropped and nobody waits, so the files can be complete only if
        // the runtime finishes both jobs as it is destroyed at the end of this block.
        container->SaveInBackground(first);
        container->SaveInBackground(second);
    }
    EXPECT_EQ(ReadFile(first), asked);
    EXPECT_EQ(ReadFile(second), asked);
}

// The file-size limit makes the write fail after some bytes have gone out, as a full disk would.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with an error instead. Only the soft limit is lowered, so the destructor may raise it again
    // without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order: the limit goes back up before the signal can be fatal again. Both
    // settings hold for the whole process, so the object should live only around the write under
    // test.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

TEST_F(StorageContainerFileTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    LogCapture log;
    const std::string path = PathOf("slot0.dat");
    auto old = NewContainer();
    FillSmallTree(*old);
    old->Save(path);
    // Read before the failing save, as the reference for what must still be on disk.
    const Bytes oldBytes = ReadFile(path);

    auto bigger = NewContainer();
    // Each chunk takes at least 43 bytes, so the image is over 86,000 bytes, far past the limit of
    // 4096.
    for (int i = 0; i < 2000; ++i)
        bigger->GetChunk("actor:" + std::to_string(i))->SetString("name", "a hen named Hazel");
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(bigger->Save(path), StorageIOError);
    }
    // "write of" in the message shows that the file was opened and that the failure came during
    // writing.
    EXPECT_TRUE(log.Contains("[StorageContainer] Could not save " + path + ": write of", LogLevel::Error));
    EXPECT_TRUE(bigger->IsChanged());
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(ReadFile(path), oldBytes);

    auto reread = NewContainer();
    // Beyond equal bytes, the old save must still load and give back its nested values.
    reread->Load(path);
    EXPECT_EQ(reread->GetChunk("area:farm")->GetChunk("actor:hen")->GetString("name"),
              "H\xc3\xa9l\xc3\xa8ne \xe2\x9c\xbf");
}

} // namespace
} // namespace Veltra
