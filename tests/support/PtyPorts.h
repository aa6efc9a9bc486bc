#pragma once
// Serial ports for the tests that list or open them: every "COMn" is mapped away from the machine's
// devices, and the numbers a test asks for are mapped to fresh pseudo-terminals, so that which ports
// are free is decided by the test alone.

#include <map>
#include <string>
#include <vector>

namespace kvtest {

class PtyPorts {
public:
    explicit PtyPorts(const std::vector<int> &comNumbers = {});
    ~PtyPorts();
    PtyPorts(const PtyPorts &) = delete;
    PtyPorts &operator=(const PtyPorts &) = delete;

    // Maps COMn to a new pseudo-terminal and returns its slave path.
    std::string add(int comNumber);
    // Maps COMn to a device path of the test's choosing (a simulator's terminal).
    void map(int comNumber, const std::string &devicePath);
    // The master side of COMn's pseudo-terminal.
    int master(int comNumber) const { return masters_.at(comNumber); }

private:
    std::map<int, int> masters_;
};

} // namespace kvtest
