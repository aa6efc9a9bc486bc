/*
 * Gives each test a freshly built TSafetyAutoPages inside a temporary directory and tears it down
 * again. It also provides helpers that find page controls by object name, move a _SAFETY_AUTO
 * record through a standard's controller the way the frame does, and read raw bytes out of a
 * record.
 */
#include "tests/Guardplan/GuardplanFixture.h"

#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/TSafetyAuto.h"

#include <QApplication>

namespace guardplantest {

void PagesTest::SetUp()
{
    TempDirTest::SetUp();
    pages = std::make_unique<TSafetyAutoPages>(nullptr);
}

void PagesTest::TearDown()
{
    // The pages are destroyed before the base class tears down the temporary directory.
    pages.reset();
    TempDirTest::TearDown();
}

TRadioGroup *PagesTest::radio(const std::string &name) const
{
    return control<TRadioGroup>(name);
}

int PagesTest::itemIndex(const std::string &name) const
{
    return radio(name)->itemIndex();
}

_SAFETY_AUTO PagesTest::store(int standard) const
{
    _SAFETY_AUTO record;
    // Every byte starts as 0xA5, so any byte the controller leaves unwritten still reads 0xA5 in
    // the returned record.
    std::memset(&record, 0xA5, sizeof record);
    pages->controller(standard).getSafetyAuto(&record);
    return record;
}

void PagesTest::show(int standard, _SAFETY_AUTO &record) const
{
    // Applied part groups are reset on every standard's model, not only on the one being shown,
    // before the record is set.
    for (int p = 0; p < SafetyStandardCount; ++p)
        if (apgGUI *m = pages->model(p))
            for (int g = 0; g < m->groupCount(); ++g)
                m->group(g).reset();
    pages->controller(standard).setSafetyAuto(&record);
    pages->showPanel(standard);
    if (apgGUI *m = pages->model(standard))
        m->updateControls();
}

void PagesTest::showPanel(int standard) const
{
    pages->showPanel(standard);
    pages->show();
    QApplication::processEvents();
}

_SAFETY_AUTO PagesTest::defaultRecord()
{
    _SAFETY_AUTO record;
    setSafetyAutoDefault(&record);
    return record;
}

std::uint16_t PagesTest::field(const _SAFETY_AUTO &record, std::size_t offset)
{
    const auto *b = reinterpret_cast<const std::uint8_t *>(&record) + offset;
    // Reads the field as little-endian: bytes 0x34, 0x12 at the offset give 0x1234.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::string PagesTest::bytes(const _SAFETY_AUTO &record, std::size_t from, std::size_t to)
{
    return std::string(reinterpret_cast<const char *>(&record) + from, to - from);
}

std::string PagesTest::noAppliedParts()
{
    std::string expected;
    // Each of the five groups takes 18 bytes, seven spaces then eleven zero bytes, so 5 × 18 = 90
    // bytes cover offsets 80 up to 170.
    for (int g = 0; g < 5; ++g)
        expected += std::string(7, ' ') + std::string(11, '\0');
    return expected;
}

} // namespace guardplantest
