#include <cstring>
#include <string>

#include "model/arena_blocks.h"
#include "reader_fixture.h"

namespace mova {
namespace {

using test::DataBytes;
using test::ReaderTest;
using test::Tree;

// Blocks given back are taken again, the smallest that fits first; what is
// kept never passes the bound, and a release gives it all back.
TEST(ArenaBlocks, KeptWithinTheBoundAndTakenSmallestFirst) {
    ReleaseSpareArenaBlocks();
    const ArenaBlock large = TakeArenaBlock(64 << 10);
    const ArenaBlock small = TakeArenaBlock(16 << 10);
    GiveBackArenaBlock(large);
    GiveBackArenaBlock(small);
    EXPECT_EQ(SpareArenaBytes(), size_t{80 << 10});
    const ArenaBlock first = TakeArenaBlock(10 << 10);
    const ArenaBlock second = TakeArenaBlock(20 << 10);
    EXPECT_EQ(first.pBytes, small.pBytes);
    EXPECT_EQ(first.nBytes, small.nBytes);
    EXPECT_EQ(second.pBytes, large.pBytes);
    const ArenaBlock fresh = TakeArenaBlock(10 << 10);   // nothing kept any more
    EXPECT_NE(fresh.pBytes, nullptr);
    EXPECT_EQ(fresh.nBytes, size_t{10 << 10});
    EXPECT_EQ(SpareArenaBytes(), 0u);
    for (const ArenaBlock& b : {first, second, fresh}) GiveBackArenaBlock(b);

    const size_t half = kSpareArenaBytes / 2 + 1;
    const ArenaBlock a = TakeArenaBlock(half);
    const ArenaBlock b = TakeArenaBlock(half);
    GiveBackArenaBlock(a);
    GiveBackArenaBlock(b);   // freed: it would pass the bound
    EXPECT_LE(SpareArenaBytes(), kSpareArenaBytes);
    ReleaseSpareArenaBlocks();
    EXPECT_EQ(SpareArenaBytes(), 0u);
}

// A load into a block an earlier composition filled sees only what it read
// itself: the components a one-component entry leaves out, the frames'
// missing values and a block cut short by the end of the file.
TEST_F(ReaderTest, ALoadIntoReusedBlocksSeesOnlyItsOwnSamples) {
    ReleaseSpareArenaBlocks();
    const ArenaBlock used = TakeArenaBlock(16 << 10);   // an arena's first block
    std::memset(used.pBytes, 0x7f, used.nBytes);
    GiveBackArenaBlock(used);

    DataBytes bytes;
    bytes.Int(0);
    const int32_t single = bytes.Offset();
    bytes.Int(3).Floats({0, 5, 1, 6});   // three promised, two held
    Tree root = LoadBody("<keyframes_serial category=\"pos\"><frame><time>2</time></frame></keyframes_serial>"
                         "<keyframes_serial category=\"rotateY\" data=\"" + std::to_string(single) + " 0\"/>",
                         bytes.bytes());
    ASSERT_TRUE(root);
    const TrackSamples& pos = root->trackPos.vecSamples;
    const TrackSamples& rotateY = root->trackRotateY.vecSamples;
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(static_cast<const void*>(pos.data()), used.pBytes);
    ASSERT_EQ(rotateY.size(), 2u);
    const float expected[][4] = {{2, 0, 0, 0}, {0, 0, 5, 0}, {1, 0, 6, 0}};
    const SerialSample* read[] = {&pos[0], &rotateY[0], &rotateY[1]};
    for (int i = 0; i < 3; ++i) {
        const float got[4] = {read[i]->fTime, read[i]->vData.x, read[i]->vData.y, read[i]->vData.z};
        EXPECT_EQ(std::memcmp(got, expected[i], sizeof(got)), 0) << "sample " << i;
    }
}

}  // namespace
}  // namespace mova
