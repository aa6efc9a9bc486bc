// The claims of the plug-ins on the host's unsaved-data flag.

#include "Platform/UnsavedData.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(UnsavedDataTest, TheFlagStaysUpUntilTheLastClaimIsLowered)
{
    _hostInfoStruct record{};
    kv::UnsavedData first(&record);
    kv::UnsavedData second(&record);

    first.raise();
    second.raise();
    EXPECT_EQ(1, record.dataNotSaved);
    first.lower();
    EXPECT_EQ(1, record.dataNotSaved) << "the second claim is still up";
    EXPECT_FALSE(first.raised());
    EXPECT_TRUE(second.raised());
    second.lower();
    EXPECT_EQ(0, record.dataNotSaved);
}

TEST(UnsavedDataTest, AClaimChangesOnlyWhatItHolds)
{
    _hostInfoStruct record{};
    kv::UnsavedData first(&record);
    kv::UnsavedData second(&record);
    first.raise();

    // Lowering a claim that is not up, or one already lowered, takes nothing from another claim.
    second.lower();
    second.set(false);
    EXPECT_EQ(1, record.dataNotSaved);
    // Raising twice is one claim: one lowering takes it down.
    first.raise();
    first.set(true);
    first.lower();
    EXPECT_EQ(0, record.dataNotSaved);
}

TEST(UnsavedDataTest, AClaimThatGoesAwayIsLowered)
{
    _hostInfoStruct record{};
    kv::UnsavedData staying(&record);
    staying.raise();
    {
        kv::UnsavedData leaving(&record);
        leaving.raise();
    }
    EXPECT_EQ(1, record.dataNotSaved);
    staying.lower();
    EXPECT_EQ(0, record.dataNotSaved);

    auto unloaded = std::make_unique<kv::UnsavedData>(&record);
    unloaded->raise();
    unloaded.reset();
    EXPECT_EQ(0, record.dataNotSaved) << "an unloaded plug-in leaves nothing unsaved behind it";
}

TEST(UnsavedDataTest, RecordsAreCountedApartAndANullRecordIsNeverTouched)
{
    _hostInfoStruct one{};
    _hostInfoStruct other{};
    kv::UnsavedData onOne(&one);
    kv::UnsavedData onOther(&other);
    onOne.raise();
    onOther.raise();
    onOne.lower();
    EXPECT_EQ(0, one.dataNotSaved);
    EXPECT_EQ(1, other.dataNotSaved);

    kv::UnsavedData withoutHost(nullptr);
    withoutHost.raise();
    EXPECT_FALSE(withoutHost.raised());
    withoutHost.lower();
}

} // namespace
