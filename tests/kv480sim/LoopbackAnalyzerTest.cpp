// The tests' simulated analyzer on an address of its own: another test process that happens to
// count through the same addresses must not make it fail.

#include "tests/support/LoopbackAnalyzer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listener on address:60601 held by someone else, as another test process would hold it.
class ForeignListener {
public:
    explicit ForeignListener(const std::string &address)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in self{};
        self.sin_family = AF_INET;
        self.sin_port = htons(60601);
        ::inet_pton(AF_INET, address.c_str(), &self.sin_addr);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&self), sizeof self) == 0
            && ::listen(fd_, 1) == 0;
    }
    ~ForeignListener()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// The address after this one in the count: the last number goes up by one, 250 wrapping to 1.
std::string followingAddress(const std::string &address)
{
    const std::size_t dot = address.rfind('.');
    const int last = std::stoi(address.substr(dot + 1));
    return address.substr(0, dot + 1) + std::to_string(last % 250 + 1);
}

} // namespace

TEST(LoopbackAnalyzerTest, AnAddressTakenElsewhereIsPassedOver)
{
    std::string taken;
    {
        kvtest::LoopbackAnalyzer first;
        taken = followingAddress(first.address());
    }
    ForeignListener other(taken);
    ASSERT_TRUE(other.listening()) << taken;

    kvtest::LoopbackAnalyzer simulator;
    EXPECT_NE(taken, simulator.address());
    EXPECT_TRUE(simulator.analyzer.commandLog().empty());
}
