/*
 * Checks that a StorageText keeps its bytes through copies, moves and assignments, and that long
 * texts are held once and shared. The first test works on the text class alone; the other two go
 * through StorageContainer, whose Save gives an image that Load reads into a second container.
 * Sharing is shown by comparing the data() pointers of two views, because equal content would also
 * be true of two separate copies.
 */
#include "flow/save/storage_text.h"

#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veltra {
namespace {

// Either side of the in-place limit, and a text with a zero byte inside.
const std::vector<std::string> kTexts = {
    "", "x", std::string(15, 'a'), std::string(16, 'b'), std::string(300, 'c'), std::string("nul\0inside", 10),
};

TEST(StorageText, KeepsEveryTextThroughCopiesMovesAndAssignments) {
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text.size());
        auto original = std::make_unique<StorageText>(text);
        StorageText copy = *original;
        StorageText assigned("something else that is long enough to be shared");
        assigned = copy;
        const StorageText& same = assigned;
        // Assigning a text to itself through a reference must leave it intact, shared or not.
        assigned = same;
        original.reset(); // the copies outlive the text they were made from
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(assigned.view(), text);
        // Texts of 15 bytes stay in place and texts of 16 are shared, so the comparison is
        // strictly greater.
        EXPECT_EQ(copy.IsShared(), text.size() > StorageText::kInlineCapacity);

        StorageText moved = std::move(copy);
        EXPECT_EQ(moved.view(), text);
        // The standard leaves a moved-from object unspecified; here it has to be empty.
        EXPECT_TRUE(copy.empty());
        assigned = std::move(moved);
        EXPECT_EQ(std::string(assigned), text);
    }
}

TEST(StorageText, LongTextsRepeatedInAnImageAreReadOnce) {
    const std::string factoryKey = "actors/test_area.Chick";
    auto source = std::make_shared<StorageContainer>();
    for (const char* id : {"actor:a", "actor:b"}) {
        source->GetChunk(id)->SetString("factory_key", factoryKey);
        source->GetChunk(id)->SetBool("rotation_animated_enabled", true);
    }
    auto loaded = std::make_shared<StorageContainer>();
    loaded->Load(source->Save());

    const auto& a = loaded->GetChunk("actor:a")->Values();
    const auto& b = loaded->GetChunk("actor:b")->Values();
    const auto text = [](const StorageChunk::ValueTable& table) { return std::get<StorageText>(table.data()[0].value); };
    EXPECT_EQ(text(a).view(), factoryKey);
    EXPECT_EQ(text(a).view().data(), text(b).view().data());
    // The key has 25 characters, so it is past the in-place limit and shared just as the
    // 22-character value is.
    EXPECT_EQ(a.data()[1].key.view().data(), b.data()[1].key.view().data());
    EXPECT_EQ(loaded->Save(), source->Save());
}

TEST(StorageText, WritesKeepLongTextsShared) {
    auto container = std::make_shared<StorageContainer>();
    auto a = container->GetChunk("actor:a");
    auto b = container->GetChunk("actor:b");
    a->SetBool("rotation_animated_enabled", true);
    // Reading a missing key with a default stores the entry, which is why b has a key to compare
    // on the next line.
    b->GetBool("rotation_animated_enabled", false);
    EXPECT_EQ(a->Values().data()[0].key.view().data(), b->Values().data()[0].key.view().data());

    a->SetString("factory_key", "actors/test_area.Chick");
    auto copy = std::make_shared<StorageContainer>();
    copy->Load(container->Save());
    const auto text = [&copy]() { return std::get<StorageText>(copy->GetChunk("actor:a")->Values().data()[1].value); };
    // The lambda returns a temporary, so this pointer stays meaningful only because the table
    // holds the same shared buffer.
    const char* before = text().view().data();
    copy->GetChunk("actor:a")->SetString("factory_key", "actors/test_area.Chick");
    EXPECT_EQ(text().view().data(), before) << "an equal text keeps its copy";
    // Writing an equal value still leaves the chunk marked as changed.
    EXPECT_TRUE(copy->GetChunk("actor:a")->IsChanged());
}

} // namespace
} // namespace Veltra
