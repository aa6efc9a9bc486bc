// The connection holder: one channel at a time, the slot's address, release and reset.

#include "Communications/TCommPort.h"
#include "Communications/VSIcommClass.h"
#include "Platform/ClientSocket.h"

#include <gtest/gtest.h>

namespace {

TEST(VSIcommClassTest, EachKindFillsOnlyItsOwnSlotAndReturnsTheSlotsAddress)
{
    VSIcommClass holder;
    // acquire returns the address of the slot that holds the channel's pointer. One dereference
    // gives the held object, and for USB a second gives the device handle inside the cell.
    auto **cell = static_cast<kv::ftdi::Handle **>(holder.acquire(VSIcommClass::USB));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(holder.heldUsbCell(), *cell);
    EXPECT_EQ(nullptr, **cell) << "no device handle before a device is opened";
    EXPECT_EQ(nullptr, holder.heldSerialPort());
    EXPECT_EQ(nullptr, holder.heldClientSocket());
    // Release returns 0 while a channel is held and frees the holder for the next kind.
    EXPECT_EQ(0, holder.release());

    auto **port = static_cast<TCommPort **>(holder.acquire(VSIcommClass::Serial));
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(holder.heldSerialPort(), *port);
    EXPECT_EQ("COM1", (*port)->getPortName());
    EXPECT_FALSE((*port)->getIsOpen());
    EXPECT_EQ(nullptr, holder.heldUsbCell());
    EXPECT_EQ(0, holder.release());

    auto **socket = static_cast<kv::TClientSocket **>(holder.acquire(VSIcommClass::Socket));
    ASSERT_NE(nullptr, socket);
    EXPECT_EQ(holder.heldClientSocket(), *socket);
    EXPECT_EQ(nullptr, holder.heldSerialPort());
}

TEST(VSIcommClassTest, SecondAcquireWithoutReleaseIsRefusedWhateverTheKind)
{
    VSIcommClass holder;
    ASSERT_NE(nullptr, holder.acquire(VSIcommClass::Serial));
    // Each of kinds 1 to 3 is refused while a channel is held, the held kind included.
    for (int kind : {1, 2, 3})
        EXPECT_EQ(nullptr, holder.acquire(kind)) << "kind " << kind;
    EXPECT_NE(nullptr, holder.heldSerialPort()) << "the held channel stays";
}

TEST(VSIcommClassTest, UnknownKindsLeaveTheHolderFree)
{
    VSIcommClass holder;
    // Kinds 0 and 4 return null without marking the holder in use, so a valid acquire still
    // succeeds after them.
    EXPECT_EQ(nullptr, holder.acquire(0));
    EXPECT_EQ(nullptr, holder.acquire(4));
    EXPECT_FALSE(holder.inUseNow());
    EXPECT_NE(nullptr, holder.acquire(VSIcommClass::USB));
}

TEST(VSIcommClassTest, ReleaseAndResetOnAFreeHolder)
{
    VSIcommClass holder;
    // Release on a free holder returns -1. Reset returns 0 whether or not a channel is held, and
    // leaves the holder free with no socket.
    EXPECT_EQ(-1, holder.release());
    EXPECT_FALSE(holder.inUseNow());
    EXPECT_EQ(0, holder.reset());
    ASSERT_NE(nullptr, holder.acquire(VSIcommClass::Socket));
    EXPECT_EQ(0, holder.reset());
    EXPECT_FALSE(holder.inUseNow());
    EXPECT_EQ(nullptr, holder.heldClientSocket());
    EXPECT_EQ(-1, holder.release());
}

TEST(VSIcommClassTest, DestroyingAHolderInUseDeletesItsObject)
{
    // Under the leak checker: a holder destroyed in use must not leave its socket behind.
    auto holder = std::make_unique<VSIcommClass>();
    ASSERT_NE(nullptr, holder->acquire(VSIcommClass::Socket));
    // This is the unique_ptr's reset, which destroys the holder while its socket is still
    // acquired.
    holder.reset();
    SUCCEED();
}

} // namespace
